find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
# 3 or later: libcrypto is loaded by the file name its version 3 headers give.
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)

if(NOT WF_FUZZ)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Svg Test Multimedia)
  # Qt's lower-case keywords are macros ("emit", "signals", "slots") that
  # would rewrite our own members of those names; Qt code spells them
  # Q_EMIT, Q_SIGNALS and Q_SLOTS.
  add_compile_definitions(QT_NO_KEYWORDS)
  # The desktop's calendars through Evolution Data Server; plain libical
  # only for tests that expand the same calendar files independently.
  pkg_check_modules(EDS REQUIRED IMPORTED_TARGET libecal-2.0 libedataserver-1.2)
  pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
  include(GoogleTest)
endif()
