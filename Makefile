# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: play test build configure bootstrap sanitize clean

bootstrap:
	@scripts/bootstrap.sh

$(BUILD)/build.ninja: CMakeLists.txt
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: bootstrap $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD)

play: build
	@$(BUILD)/volkrane

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS=-DVOLKRANE_SANITIZE=ON

clean:
	rm -rf $(BUILD) build-asan
