# The link lists and sources of the fixture's targets, as the configure step
# writes them.
set(CORVANTA_LINKS_plain "")
set(CORVANTA_LINKS_low "Qt5::Core")
set(CORVANTA_LINKS_mid "low;Qt5::Core;Threads::Threads")
set(CORVANTA_LINKS_sub "mid")
set(CORVANTA_LINKS_top "sub;low;plain;Qt5::Widgets")
set(CORVANTA_LINKS_topapp "top;dl")
set(CORVANTA_PROJECT_LIBRARIES "plain;low;mid;sub;top")
set(CORVANTA_SOURCES_low "low/Low.h")
set(CORVANTA_SOURCES_mid "mid/Mid.h")
set(CORVANTA_SOURCES_sub "mid/sub/Sub.h")
set(CORVANTA_SOURCES_top "top/Top.h")
set(CORVANTA_SOURCES_topapp "top/main.cpp")
