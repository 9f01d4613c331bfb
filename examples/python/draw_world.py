import tilescribe
from PIL import Image

world = tilescribe.Map.new(64, 64)          # every cell terrain 0, no object
world.terrain[10:20, 5:30] = 3              # rows 10..19, columns 5..29
world.object[12, 8] = 17                    # row 12, column 8
picture = world.render(fit=320)             # a (320, 320, 3) uint8 array
Image.fromarray(picture).save("world.png")
world.write("world.map")                    # a map file, written atomically

try:
    tilescribe.open("no-such.map")
except tilescribe.MapError as error:        # also an OSError
    print(error.errno, error)               # 2 no-such.map: No such file or directory
