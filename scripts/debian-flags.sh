# Sourced: exports the flags Debian's own packages are built with (hardening included), for the
# package build and for the test build, so that the tests run the programs as the package ships
# them and the package build finds every object in the compiler cache. CMake takes CPPFLAGS from
# none of its variables, so they go with CXXFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
