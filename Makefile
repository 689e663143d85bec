# The front door. Each target first installs the Debian packages that it needs and are missing.

JOBS ?= $(shell nproc)

BUILD_PACKAGES := g++ cmake ninja-build pkg-config libcurl4-openssl-dev zlib1g-dev libssl-dev \
                  libgtest-dev libgmock-dev libbenchmark-dev
ARM_PACKAGES   := g++-arm-linux-gnueabihf qemu-user libstdc++6:armhf libcurl4-openssl-dev:armhf \
                  zlib1g-dev:armhf libssl-dev:armhf libgtest-dev:armhf libgmock-dev:armhf
FUZZ_PACKAGES  := clang-14 libclang-rt-14-dev
WINDOWS_PACKAGES := g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev wine64 wine32:i386
# 32-bit Wine preloads a 32-bit build of tests/windows/pty_as_uart.cpp.
WINE32_PACKAGES  := g++-i686-linux-gnu

SOURCES = $(shell find . -path ./build -prune -o \( -name '*.h' -o -name '*.c' -o -name '*.cpp' \) -print)

# $(call build,preset,further packages,target)
define build
	@tools/require-packages $(BUILD_PACKAGES) $(2)
	cmake --preset $(1) --log-level=WARNING
	cmake --build --preset $(1) --parallel $(JOBS) $(if $(3),--target $(3))
endef

# $(call test,preset)
test = ctest --preset $(1) --parallel $(JOBS)

.NOTPARALLEL:
.PHONY: build demo test bench format clean \
        check check-format check-install check-asan check-tsan check-arm check-fuzz check-windows

build:
	$(call build,default)

# Reads the simulated radio, or the serial module on the tty that TERMINAL_COM9 names.
demo:
	$(call build,default,,inventory)
	TERMINAL_ROOT="$(CURDIR)/build/demo-root" build/default/bin/inventory

test: build
	$(call test,default)

check: check-format check-install check-asan check-tsan check-arm check-fuzz check-windows

check-format:
	@tools/require-packages clang-format-14
	@clang-format-14 --dry-run --Werror $(SOURCES)
	tools/check-layers

check-install: build
	tools/check-installation build/default

check-asan check-tsan: check-%:
	$(call build,$*)
	$(call test,$*)

check-arm:
	$(call build,arm,$(ARM_PACKAGES))
	$(call test,arm)

# FUZZ_SECONDS is the time that each fuzz target runs.
check-fuzz:
	$(call build,fuzz,$(FUZZ_PACKAGES))
	$(call test,fuzz)

# The same sources against the system's own headers, as DLLs for x86-64 and, where WINAPI and
# CALLBACK are not empty, for 32-bit x86. Then both run under Wine, 64-bit and 32-bit, with their
# devices played on pseudo-terminals by a peer built for Linux.
check-windows:
	$(call build,windows,$(WINDOWS_PACKAGES))
	$(call build,windows-i686,$(WINDOWS_PACKAGES))
	tools/check-windows-dlls build/windows
	tools/check-windows-dlls build/windows-i686
	tools/check-public-headers
	tools/check-declarations
	$(call build,default,$(WINE32_PACKAGES),device_peer web_peer pty_as_uart_i686)
	tools/check-on-wine build/windows build/default
	tools/check-on-wine build/windows-i686 build/default

# Prints every benchmark's figures, and fails if any missed its bound. Only the benchmarks use pugixml.
bench:
	@tools/require-packages $(BUILD_PACKAGES) libpugixml-dev
	cmake --preset default --log-level=WARNING
	cmake --build --preset default --parallel $(JOBS)
	cmake --build --preset default --target bench

format:
	@tools/require-packages clang-format-14
	@clang-format-14 -i $(SOURCES)

clean:
	rm -rf build
