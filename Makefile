# make run   — install what is missing, build, start the editor
# make test  — the same, then every test suite
# make bench — the same, then every benchmark and one table of ratios
# make install PREFIX=/usr/local

BUILD_DIR ?= build
PREFIX ?= /usr/local
WERROR := $(if $(CI),ON,OFF)

.PHONY: all deps build run test bench install clean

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

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR)
