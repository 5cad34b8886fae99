# make run   — install what is missing, build, start the editor
# make test  — the same, then every test suite
# make bench — the same, then every benchmark and one table of ratios
# make install PREFIX=/usr/local

BUILD_DIR ?= build
PREFIX ?= /usr/local
WERROR := $(if $(CI),ON,OFF)

.PHONY: all deps build run test test-asan bench lint format install clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERDEL_WERROR=$(WERROR) \
		-DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD_DIR) -j2

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		echo "No display: starting under a virtual X server (xvfb-run)"; \
		xvfb-run -a -s "-screen 0 1400x900x24" $(BUILD_DIR)/verdel $(ARGS); \
	else \
		$(BUILD_DIR)/verdel $(ARGS); \
	fi

test: build
	@tools/test-all.sh

bench: build
	@bench/run.sh

# The host's unit tests under AddressSanitizer and UBSan, in a build folder of their own.
test-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVERDEL_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j2 --target verdel_core_tests
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j2

lint: deps
	@tools/lint.sh

format: deps
	@tools/lint.sh --fix

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR) build-asan
