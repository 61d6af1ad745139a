#pragma once
// The cases of the golden paintings and the oil-stroke stage that makes
// the first of them.
//
// Two small photos (a cat: fur, whiskers, soft background; a rocket on its
// pad at dusk: sky gradient, thin towers, point lights) and three shipped
// presets that paint differently: the default "Intense Oil+Canvas" (strong
// colour, bristles, its own canvas), "Classic" (long thin strokes) and
// "Impasto" (thick paint, wide strokes, deep bristle marks).
//
// Pictures are 8-bit ARGB32 QImages; planes are 8-bit Red, Green, Blue,
// Alpha without a profile, so no colour conversion lies between the file
// and the renderer.

#include "params/ParamTree.h"
#include "datastorage/PixelPlane.h"
#include "effect/OilstrOption.h"

#include <QImage>
#include <QString>

#include <ostream>
#include <vector>

namespace Golden {

using Nuvel::Effect::OilstrOption;

struct Case
{
    QString photo;  // base name of the photo in the golden folder
    QString preset; // shipped preset name without the maker's prefix
    QString slug;   // the preset in file names
};
// For test messages: "cat, Classic".
inline void PrintTo(Case const& c, std::ostream* os)
{
    *os << c.photo.toStdString() << ", " << c.preset.toStdString();
}

// Every photo with every preset.
std::vector<Case> cases();

// The golden's base name for a stage ("oil", "canvas", "signature",
// "whole") of a case.
QString goldenName(QString const& stage, Case const& c);

// The photo as ARGB32 (null when missing).
QImage loadPhoto(QString const& photo);

// The records the shipped preset makes for all stages (the form presets and
// recorded actions share); empty when there is no such preset.
Nuvel::ParamTree presetRecords(QString const& preset);
// The oil options of the preset, read from its records and held in range.
OilstrOption presetOil(QString const& preset);

Nuvel::DataStorage::PixelPlane toPlane(QImage const& image);
QImage toImage(Nuvel::DataStorage::PixelPlane const& plane);

// The oil-stroke stage on the whole picture (no lines).
QImage paintOil(QImage const& photo, OilstrOption const& options);

} // namespace Golden
