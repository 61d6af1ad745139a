#pragma once
// MakePublishDialog: the one entry from the share command to the publishers.
//
// The service names are fixed: "Facebook", "Twitter", "Flickr", "Tumblr",
// "Google+", "Dropbox" (exact, case-sensitive). Each publisher adds its
// creator to the table in PublisherFactory.cpp; a name without a creator yet,
// or any other name, gives null. SetPublisherCreator replaces the creator of
// one of the fixed names (tests put fakes there).

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Nuvel {
namespace Publish {

class PublishDialog;

using PublisherCreator = std::function<PublishDialog*(QWidget* parent)>;

// A new publisher owned by the caller, or null.
PublishDialog* MakePublishDialog(const QString& service, QWidget* parent);

// The fixed service names, in the factory's order.
QStringList PublisherServiceNames();

// False (and nothing changes) for a name outside the fixed list.
bool SetPublisherCreator(const QString& service, PublisherCreator creator);

} // namespace Publish
} // namespace Nuvel
