/*
 * Exercises the host-facing dialogs and alerts against a filter record that the fixture owns,
 * without a real host. The fixture publishes that record and a recording message handler through
 * the static members of Host before each test and withdraws both afterwards, so callbacks report
 * through two globals that the tests then read. One group of tests drives the colour picker and
 * the creation of the QApplication; the other follows an alert to a handler or, on the offscreen
 * platform, to stderr. A test that makes an application also destroys it.
 */
#include "app/HostWidgets.h"

#include "app/HostImage.h"
#include "datastorage/PixelPlane.h"

#include "RPC/glue/HostServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace Nuvel;

namespace {

// The callbacks are free functions with no context argument, so what they observe has to live in
// globals; SetUp resets both for each test.
int g_calls = 0;
std::vector<std::string> g_messages;
void recordMessage(const char* text) { g_messages.push_back(text); }

// A filter record of the current call, with the alerts recorded instead of
// shown.
class HostWidgets : public ::testing::Test {
protected:
  void SetUp() override {
    // With all bytes zero every callback pointer is null, so a test offers only the host services
    // it sets itself.
    std::memset(&record_, 0, sizeof record_);
    Host::filterRecord = &record_;
    g_calls = 0;
    g_messages.clear();
    Host::setSystemMessageHandler(recordMessage);
  }
  void TearDown() override {
    // The record is a member of the fixture and dies with it, so the global pointer must not
    // outlive the test.
    Host::filterRecord = nullptr;
    Host::setSystemMessageHandler(nullptr);
    Host::dontUseHostColorPicker = true;
  }
  FilterRecord record_;
};

// Plays the host's colour picker: it checks that the red of the caller's QColor(10, 20, 30)
// arrived as 10, then overwrites the components in place, which is how the result 200, 1, 2
// travels back.
OSErr pickRed(ColorServicesInfo* info) {
  ++g_calls;
  EXPECT_EQ(56, info->infoSize);
  EXPECT_EQ(plugIncolorServicesChooseColor, info->selector);
  EXPECT_EQ(10, info->colorComponents[0]);
  info->colorComponents[0] = 200;
  info->colorComponents[1] = 1;
  info->colorComponents[2] = 2;
  return noErr;
}

}  // namespace

TEST_F(HostWidgets, HostColourPickerOnlyWhenAllowed) {
  record_.colorServices = pickRed;
  // TearDown sets this flag to true again, so the callback is reached only after clearing it here.
  Host::dontUseHostColorPicker = false;
  QColor c(10, 20, 30);
  EXPECT_TRUE(Host::getColor(c, nullptr));
  EXPECT_EQ(QColor(200, 1, 2), c);
  EXPECT_EQ(1, g_calls);
}

TEST_F(HostWidgets, FailedApplicationIsShownNotThrown) {
  // A factory that returns null gives two alerts, the specific one first; one that throws gives
  // only the general one.
  Host::setApplicationFactory([]() -> QApplication* { return nullptr; });
  EXPECT_NO_THROW(Host::makeQAppValid());
  EXPECT_EQ((std::vector<std::string>{"Application constructor failed",
                                      "Exception during Application initialization"}),
            g_messages);
  g_messages.clear();
  Host::setApplicationFactory([]() -> QApplication* { throw std::bad_alloc(); });
  EXPECT_NO_THROW(Host::makeQAppValid());
  EXPECT_EQ(std::vector<std::string>{"Exception during Application initialization"}, g_messages);
  // TearDown does not reset the factory, so later tests would still get the throwing one.
  Host::setApplicationFactory(nullptr);
}

TEST_F(HostWidgets, ApplicationLifeAroundACall) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Host::makeQAppValid();
  ASSERT_NE(nullptr, QCoreApplication::instance());
  EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
  Host::destroyQApp();
  EXPECT_EQ(nullptr, QCoreApplication::instance());
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(HostWidgets, AlertOnAnUnseenPlatformGoesToStderrInsteadOfWaiting) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Host::makeQAppValid();
  ASSERT_NE(nullptr, QCoreApplication::instance());
  // Without the recording handler the text takes the default route, which here ends on stderr.
  Host::setSystemMessageHandler(nullptr);
  ::testing::internal::CaptureStderr();
  Host::systemShowMessage("Cannot write the image back");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("RPC Error: Cannot write the image back")) << err;
  Host::destroyQApp();
}

// The application's own failure (the painting could not be written back)
// is shown under the application's name, never as a channel error.
TEST_F(HostWidgets, FailedWriteBackIsShownUnderTheApplicationsName) {
  std::vector<std::pair<QString, QString>> shown;
  Host::setApplicationMessageHandler(
      [&shown](const QString& title, const QString& text) { shown.emplace_back(title, text); });
  EXPECT_FALSE(saveToHost(DataStorage::PixelPlane()));
  // The handler refers to a local vector, so it is removed before the ASSERT, which may leave the
  // test early.
  Host::setApplicationMessageHandler(nullptr);
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(QStringLiteral("Corvanta"), shown[0].first);
  EXPECT_EQ(QStringLiteral("Error saving image data back to host application"), shown[0].second);
  EXPECT_TRUE(g_messages.empty()) << "no \"RPC Error\" alert";
}

TEST_F(HostWidgets, ApplicationAlertOnAnUnseenPlatformGoesToStderr) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Host::makeQAppValid();
  ASSERT_NE(nullptr, QCoreApplication::instance());
  ::testing::internal::CaptureStderr();
  Host::showApplicationMessage(QStringLiteral("Cannot write the painting"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("Corvanta: Cannot write the painting")) << err;
  EXPECT_EQ(std::string::npos, err.find("RPC Error")) << err;
  Host::destroyQApp();
}
