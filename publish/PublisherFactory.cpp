/*
 * Maps a service name to a function that builds its dialog, through one table shared by lookup,
 * listing and replacement. Lookup and replacement scan it for an exact name, and replacement
 * changes an entry in place, so names and order stay fixed while later lookups use the new
 * creator. Nothing here locks the table.
 */
#include "publish/PublisherFactory.h"

#include "publish/DropboxPublisher.h"
#include "publish/FacebookPublisher.h"
#include "publish/FlickrPublisher.h"
#include "publish/PicasaPublisher.h"
#include "publish/PublishDialog.h"
#include "publish/TumblrPublisher.h"
#include "publish/TwitterPublisher.h"

#include <vector>

namespace Nuvel {
namespace Publish {

namespace {

struct Entry {
    QString service;
    PublisherCreator creator;
};

// The publishers, in the order the names are compared. A publisher's creator
// goes here, e.g. [](QWidget* p) { return new FlickrPublisher(p); }.
std::vector<Entry>& table()
{
    // Built on the first call and kept until the program ends, so a replaced creator stays in
    // force and the built-in one is not kept for restoring.
    static std::vector<Entry> entries = {
        {QStringLiteral("Facebook"), [](QWidget* p) -> PublishDialog* { return new FacebookPublisher(p); }},
        {QStringLiteral("Twitter"), [](QWidget* p) -> PublishDialog* { return new TwitterPublisher(p); }},
        {QStringLiteral("Flickr"), [](QWidget* p) -> PublishDialog* { return new FlickrPublisher(p); }},
        {QStringLiteral("Tumblr"), [](QWidget* p) -> PublishDialog* { return new TumblrPublisher(p); }},
        {QStringLiteral("Google+"), [](QWidget* p) -> PublishDialog* { return new PicasaPublisher(p); }},
        {QStringLiteral("Dropbox"), [](QWidget* p) -> PublishDialog* { return new DropboxPublisher(p); }},
    };
    return entries;
}

} // namespace

PublishDialog* MakePublishDialog(const QString& service, QWidget* parent)
{
    // An entry may hold an empty creator, and calling an empty std::function throws, hence the
    // test before the call.
    for (const Entry& entry : table()) {
        if (entry.service == service)
            return entry.creator ? entry.creator(parent) : nullptr;
    }
    return nullptr;
}

QStringList PublisherServiceNames()
{
    QStringList names;
    for (const Entry& entry : table())
        names.append(entry.service);
    return names;
}

bool SetPublisherCreator(const QString& service, PublisherCreator creator)
{
    for (Entry& entry : table()) {
        if (entry.service == service) {
            entry.creator = std::move(creator);
            return true;
        }
    }
    return false;
}

} // namespace Publish
} // namespace Nuvel
