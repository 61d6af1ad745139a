#include "base/XDisplay.h"
#include "colorstorage/ProfileRegistry.h"
#include "cmm/cXForm.h"

#include <QAtomicPointer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace Nuvel {
namespace DataStorage {

using CMM::cProfile;

QRecursiveMutex& CMMLock()
{
    static QRecursiveMutex lock;
    return lock;
}

namespace {

// Debug notes of the registry: off unless enabled through the logging rules
// ("corvanta.cmm.debug=true"), so building transforms prints nothing.
Q_LOGGING_CATEGORY(lcRegistry, "corvanta.cmm", QtInfoMsg)

QAtomicPointer<cManagerCMM_Profile> g_registry;
bool g_destroyed = false;
bool g_initialised = false;

void DestroyRegistry()
{
    QMutexLocker lock(&CMMLock());
    delete g_registry.fetchAndStoreOrdered(nullptr);
    g_destroyed = true;
}

// The root window's _ICC_PROFILE property of the X display, or nothing.
std::vector<unsigned char> XDisplayProfile()
{
    std::vector<unsigned char> bytes;
    // None named, none that opens, or none that answers in time
    // (base/XDisplay.h): the default, as for a display that is gone.
    int screenNumber = 0;
    xcb_connection_t* c = Nuvel::connectXDisplay(nullptr, &screenNumber);
    if (!c)
        return bytes;
    const char* atomName = "_ICC_PROFILE";
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(atomName)), atomName), nullptr);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (atom && atom->atom != XCB_ATOM_NONE && it.rem) {
        // At most 16 MiB of profile (the length is in 32-bit units).
        xcb_get_property_reply_t* prop = xcb_get_property_reply(
            c, xcb_get_property(c, 0, it.data->root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4u << 20), nullptr);
        if (prop) {
            int len = xcb_get_property_value_length(prop);
            const unsigned char* v = static_cast<const unsigned char*>(xcb_get_property_value(prop));
            if (len > 0 && v)
                bytes.assign(v, v + len);
            std::free(prop);
        }
    }
    std::free(atom);
    xcb_disconnect(c);
    return bytes;
}

} // namespace

cManagerCMM_Profile* ManagerCMM_Profile()
{
    QMutexLocker lock(&CMMLock());
    if (!g_registry.loadAcquire() && !g_destroyed) {
        cManagerCMM_Profile* fresh = new cManagerCMM_Profile;
        if (!g_registry.testAndSetOrdered(nullptr, fresh))
            delete fresh;
        static bool deleterArranged = false;
        if (!deleterArranged) {
            deleterArranged = true;
            std::atexit(DestroyRegistry);
        }
    }
    cManagerCMM_Profile* r = g_registry.loadAcquire();
    if (r && !g_initialised) {
        g_initialised = true;
        qRegisterMetaType<CMM::sCIELab>("Nuvel::CMM::sCIELab");
        qRegisterMetaType<cProfile::ptr_t>("Nuvel::CMM::cProfile::ptr_t");
        qRegisterMetaType<CMM::cXForm::ptr_t>("Nuvel::CMM::cXForm::ptr_t");
        CMM::sCIExyY d50;
        d50.Set(CMM::D50XYZ());
        CMM::sCIExyY d65;
        d65.SetWhitePointFromTemp(6504);
        const float two = 2.0f;
        CMM::cGammaTable g20;
        g20.Build(256, 1, &two);
        r->Register("*sRGB", cProfile::Create_sRGB());
        r->Register("*XYZ", cProfile::CreateXYZ());
        // The CMYK default takes longer to make than the others together
        // (its tables are read from the built-in profile's bytes) and an
        // RGB or grey document never needs it.
        r->RegisterOnDemand("*CMYK", [] { return cProfile::Create_CMYK(); });
        r->Register("*Lab", cProfile::CreateLab(&d50));
        r->Register("*LabD65", cProfile::CreateLab(&d65));
        r->Register("*Gray22", cProfile::CreateGray(&d50, &g20));
        RegisterScreensProfile(*r);
    }
    return r;
}

void RegisterScreensProfile(cManagerCMM_Profile& registry)
{
    std::vector<unsigned char> bytes = XDisplayProfile();
    qCDebug(lcRegistry, "Profile: %s", bytes.empty() ? "" : "_ICC_PROFILE");
    if (!bytes.empty()) {
        cProfile::ptr_t p(new cProfile);
        if (p->Load(bytes.data(), (unsigned long)bytes.size())) {
            registry.Register("*SCREEN0", p);
            return;
        }
    }
    registry.Register("*SCREEN0", registry.Get(QStringLiteral("*sRGB")));
}

cManagerCMM_Profile::cManagerCMM_Profile()
{
    QMutexLocker lock(&CMMLock());
    m_entries = new std::map<QString, sProfileCacheEntry>;
}

cManagerCMM_Profile::~cManagerCMM_Profile()
{
    QMutexLocker lock(&CMMLock());
    delete m_entries;
}

cProfile::ptr_t cManagerCMM_Profile::Get(const QString& name) const
{
    if (name.isEmpty())
        return cProfile::ptr_t();
    QMutexLocker lock(&CMMLock());
    auto it = m_entries->find(name);
    if (it != m_entries->end()) {
        if (it->second.make) {
            it->second.profile = it->second.make();
            it->second.make = nullptr;
        }
        return it->second.profile;
    }
    if (name[0] != QLatin1Char('*')) {
        cProfile::ptr_t p(new cProfile);
        if (!p->Load(name))
            return cProfile::ptr_t();
        if (m_entries->size() >= 101)
            const_cast<cManagerCMM_Profile*>(this)->CleanupLocked();
        (*m_entries)[name] = sProfileCacheEntry{ name, p, false };
        return p;
    }
    if (name.contains(QLatin1String("*SCREEN")) && (name.size() < 8 || name[7] != QLatin1Char('0')))
        return Get(QStringLiteral("*SCREEN0"));
    qCritical("%s", qPrintable(QStringLiteral("Constant profile %1 not found\n").arg(name)));
    return cProfile::ptr_t();
}

cProfile::ptr_t cManagerCMM_Profile::Get(const QWidget* widget) const { return Get(ProfileName(widget)); }

cProfile::ptr_t cManagerCMM_Profile::GetDefault(ColorSpace cs) const { return Get(ProfileName(cs)); }

QString cManagerCMM_Profile::ProfileName(ColorSpace cs) const
{
    switch (cs) {
    case csGray: return QStringLiteral("*Gray22");
    case csRGB: return QStringLiteral("*sRGB");
    case csCMYK: return QStringLiteral("*CMYK");
    case csLab: return QStringLiteral("*Lab");
    case csIndexed: return QStringLiteral("*sRGB");
    default: return QString();
    }
}

QString cManagerCMM_Profile::ProfileName(const QWidget* widget) const
{
    int n = -1;
    if (widget && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        n = QGuiApplication::screens().indexOf(widget->screen());
    if (n < 0 && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        n = QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen());
    return QStringLiteral("*SCREEN%1").arg(n < 0 ? 0 : n);
}

void cManagerCMM_Profile::Register(const char* name, const cProfile::ptr_t& profile)
{
    QMutexLocker lock(&CMMLock());
    const QString key = QString::fromLocal8Bit(name);
    auto it = m_entries->find(key);
    if (it == m_entries->end()) {
        (*m_entries)[key] = sProfileCacheEntry{ key, profile, true };
        return;
    }
    if (it->second.make) {
        // The built-in was never made, so nobody can hold it: nothing to
        // announce (an announcement of a null old profile would reach every
        // cached transform that has no proofing profile).
        it->second.make = nullptr;
        it->second.profile = profile;
        return;
    }
    if (it->second.profile == profile)
        return;
    cProfile::ptr_t previous = it->second.profile;
    it->second.profile = profile;
    it->second.registered = true;
    emit ProfileChanged(profile, previous);
}

void cManagerCMM_Profile::RegisterOnDemand(const char* name, cProfile::ptr_t (*make)())
{
    QMutexLocker lock(&CMMLock());
    const QString key = QString::fromLocal8Bit(name);
    sProfileCacheEntry entry{ key, cProfile::ptr_t(), true };
    entry.make = make;
    (*m_entries)[key] = entry;
}

void cManagerCMM_Profile::Unregister(const char* name)
{
    QMutexLocker lock(&CMMLock());
    auto it = m_entries->find(QString::fromLocal8Bit(name));
    if (it == m_entries->end())
        return;
    cProfile::ptr_t previous = it->second.profile;
    m_entries->erase(it);
    emit ProfileChanged(cProfile::ptr_t(), previous);
}

int cManagerCMM_Profile::Count() const
{
    QMutexLocker lock(&CMMLock());
    return int(m_entries->size());
}

void cManagerCMM_Profile::Cleanup()
{
    QMutexLocker lock(&CMMLock());
    CleanupLocked();
}

void cManagerCMM_Profile::CleanupLocked()
{
    for (auto it = m_entries->begin(); it != m_entries->end();) {
        const sProfileCacheEntry& e = it->second;
        if (!e.registered && (!e.profile || e.profile->refCount() < 2))
            it = m_entries->erase(it);
        else
            ++it;
    }
}

void cManagerCMM_Profile::NotifyDisplayChanged() { RegisterScreensProfile(*this); }

} // namespace DataStorage
} // namespace Nuvel
