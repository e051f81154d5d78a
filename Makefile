# make play: install what is missing, build, launch the game.
# make test: install what is missing, build, run every test.
# make web: the browser build in build-web/; make serve-web: it on http://localhost:8000/.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The game starts at its loader and main menu; ARGS="--scene Game" goes straight to the farm.
ARGS ?=

WEB_BUILD ?= build-web
WEB_PORT ?= 8000

.PHONY: play test build setup sanitize bench soak reliability clean web serve-web

setup:
	@scripts/setup

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: setup $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j$(JOBS)

# Only the game itself, with one progress line; make test builds the rest.
play: setup $(BUILD)/CMakeCache.txt
	@scripts/build-quiet $(BUILD) $(JOBS) dusk-acre
	@$(BUILD)/dusk-acre $(ARGS)

# The browser build too, where emscripten is installed: its end-to-end test runs with the rest.
test: build
	@if command -v emcc >/dev/null && [ -f .deps/recastnavigation/Recast/Include/Recast.h ]; then \
		scripts/build-web $(WEB_BUILD) $(JOBS); fi
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# Leaks inside system libraries (tests/lsan.supp names them) do not fail the run; ours do.
sanitize:
	@LSAN_OPTIONS="suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0" \
		$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DDUSK_SANITIZE=ON"

# The long soak under the sanitizers: make soak HOURS=10
HOURS ?= 10
soak: setup
	@scripts/soak $(HOURS)

# The long runs of the reliability suites (make test runs each briefly).
reliability: build
	@DUSK_PREFS_KILL_TRIALS=1000 $(BUILD)/test_platform --gtest_filter='PrefsKill.*:Stall*'
	@scripts/devices-check $(BUILD)
	@scripts/soak $(HOURS)

bench: build
	@for b in $(BUILD)/core_bench $(BUILD)/nav_bench $(BUILD)/headless_run_bench; do echo "== $$b"; $$b; done

web: setup
	@scripts/build-web $(WEB_BUILD) $(JOBS)

# Loopback only: the game is for this machine's browser, not the network.
serve-web: web
	@echo "serve-web: http://localhost:$(WEB_PORT)/ (Ctrl+C stops)"
	@cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

clean:
	@rm -rf $(BUILD) build-asan $(WEB_BUILD)
