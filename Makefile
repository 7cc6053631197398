# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
RELEASE ?= build-release
CMAKE_FLAGS ?=

# The Debian package's maintainer, "Name <address>": by default from DEBFULLNAME and DEBEMAIL (or
# DEBEMAIL alone when it holds both), as Debian's own tools take it.
VOLKRANE_MAINTAINER ?= $(if $(findstring <,$(DEBEMAIL)),$(DEBEMAIL),$(if $(and $(DEBFULLNAME),$(DEBEMAIL)),$(DEBFULLNAME) <$(DEBEMAIL)>))
export VOLKRANE_MAINTAINER
no_maintainer := Set VOLKRANE_MAINTAINER="Name <address>" (or DEBFULLNAME and DEBEMAIL) for the package's maintainer

WINDOWS ?= build-windows

# ccache (when installed) takes paths below this folder as relative, so a fresh clone elsewhere
# finds what an earlier one compiled.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= true

.PHONY: play test sanitize package windows windows-test windows-package same-on-both clean

# The game alone, then played.
play:
	@scripts/bootstrap.sh play
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	@cmake --build $(BUILD) --target volkrane
	@$(BUILD)/volkrane

# Everything, tests too (configured again, in case the folder was made without them), then run.
test:
	@scripts/bootstrap.sh test
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	@cmake --build $(BUILD)
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j$$(nproc)

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer (undefined behaviour is fatal),
# then the real game played at random: an hour without a window, a minute with one.
sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS=-DVOLKRANE_SANITIZE=ON
	@build-asan/volkrane-probe --sim-only --soak 216000 --seed 7
	@build-asan/volkrane-probe --soak 3600 --seed 8

# A Debian package of a Release build of the game alone (in $(RELEASE)/), with Debian's build flags
# (hardening included), checked by lintian; cpack names the .deb.
package:
	$(if $(VOLKRANE_MAINTAINER),,$(error $(no_maintainer)))
	@scripts/bootstrap.sh package
	@eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
	    -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	    -DCMAKE_INSTALL_PREFIX=/usr -DVOLKRANE_GAMES_LAYOUT=ON -DVOLKRANE_MAINTAINER="$$VOLKRANE_MAINTAINER" \
	    -DCMAKE_C_FLAGS="$$CPPFLAGS $$CFLAGS" -DCMAKE_CXX_FLAGS="$$CPPFLAGS $$CXXFLAGS" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS"
	@cmake --build $(RELEASE) --target volkrane
	@rm -f $(RELEASE)/*.deb
	@cd $(RELEASE) && cpack
	@lintian --allow-root --fail-on error,warning $(RELEASE)/*.deb

# The game, the probe and the tests cross-built for 64-bit Windows (in $(WINDOWS)/): the libraries
# built from Debian's sources into a cached prefix (scripts/windows-deps.sh), the asset packer
# built for this machine, the rest with MinGW-w64.
windows:
	@scripts/bootstrap.sh windows
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	@cmake --build $(BUILD) --target embed
	@prefix=$$(scripts/windows-deps.sh) && \
	  cmake -S . -B $(WINDOWS) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/windows-toolchain.cmake \
	    -DVOLKRANE_WINDOWS_PREFIX="$$prefix" -DVOLKRANE_HOST_EMBED="$(abspath $(BUILD))/embed"
	@cmake --build $(WINDOWS)

# The Windows build's tests under Wine, on a virtual X display of their own.
windows-test: windows
	@scripts/windows-test.sh $(WINDOWS)

# Every probe scenario run on the Linux and the Windows build, each dump and screenshot compared
# (scripts/same-on-both.sh; the comparisons in $(WINDOWS)/same-on-both/).
same-on-both: windows
	@cmake --build $(BUILD) --target volkrane-probe
	@scripts/same-on-both.sh $(BUILD) $(WINDOWS)

# The Windows build packed for players, in $(WINDOWS)/: volkrane-VERSION-windows-x64.zip (portable:
# unpacked anywhere, it runs) and volkrane-VERSION-windows-x64-setup.exe (the installer), with the
# DLLs the game loads and the licence texts of everything shipped, and beside them
# volkrane-VERSION-windows-x64-sources.zip, cairo's source as built (scripts/windows-package.sh).
windows-package: windows
	@cmake --build $(WINDOWS) --target windows-package

clean:
	rm -rf $(BUILD) build-asan $(RELEASE) $(WINDOWS)
