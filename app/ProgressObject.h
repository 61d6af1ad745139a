#pragma once
// A progress record that is also a QObject, so that a window's Cancel
// signal can be connected straight to it: setCanceled() sets the record's
// cancel flag, which the long operation given this record polls (an atomic
// flag: the slot runs in the GUI thread while a worker reads it). Starts as
// every progress record does (not cancelled, bar range 100).

#include "datastorage/ProgressData.h"

#include <QObject>

class progressObject : public QObject, public Nuvel::DataStorage::ProgressData
{
    Q_OBJECT
public:
    explicit progressObject(QObject* parent = nullptr);
    ~progressObject() override;

    // The record's own setter, by name: with a using-declaration, a call
    // without argument could mean either (clang refuses it as ambiguous).
    void setCanceled(bool on) noexcept { ProgressData::setCanceled(on); }

public slots:
    void setCanceled();
};
