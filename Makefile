# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
JOBS ?= $(shell nproc)

.PHONY: deps configure build test demo contact-sheet bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo.sh $(BUILD)

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target bench_all

clean:
	rm -rf $(BUILD)

# All 259 sprites over grass at 1:1, numbered, and a wood placed by the
# object sprite table: build/contact-sheet-sprites.png, build/forest-sprites.png.
.PHONY: contact-sheet-sprites
contact-sheet-sprites: build
	@$(BUILD)/tools/spritesheet sheet assets/ilTrees.imagelist $(BUILD)/contact-sheet-sprites.bmp
	@convert $(BUILD)/contact-sheet-sprites.bmp $(BUILD)/contact-sheet-sprites.png
	@$(BUILD)/tools/spritesheet forest assets/ilTrees.imagelist $(BUILD)/forest-sprites.bmp
	@convert $(BUILD)/forest-sprites.bmp $(BUILD)/forest-sprites.png
	@echo "$(BUILD)/contact-sheet-sprites.png $(BUILD)/forest-sprites.png"
