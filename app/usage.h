#pragma once
// The usage line that ends the messages about wrong arguments, a missing map
// and a rectangle out of range.

inline constexpr char Usage[] = "Tilescribe Usage: Tilescribe.exe <Show Trees (Y or N)> <Input Map File> "
                                "<Output bitmap file> <Start X> <Start Y> <End X> <End Y>";
