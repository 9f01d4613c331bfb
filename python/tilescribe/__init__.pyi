from os import PathLike
from typing import Literal, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str
__all__: list[str]

_Path = Union[str, bytes, PathLike[str], PathLike[bytes]]
_Region = Tuple[int, int, int, int]
_Size = Tuple[Optional[int], Optional[int]]
_Format = Optional[Literal["bmp", "png", "webp"]]
_Cells = npt.NDArray[np.int32]
_Picture = npt.NDArray[np.uint8]

class Error(Exception):
    status: int
    message: Optional[str]

class UsageError(Error, ValueError): ...
class MapError(Error, OSError): ...
class RegionError(Error, ValueError): ...
class WriteError(Error, OSError): ...

class Map:
    @classmethod
    def from_bytes(cls, data: Union[bytes, bytearray, memoryview]) -> Map: ...
    @classmethod
    def new(cls, width: int, height: int) -> Map: ...
    @property
    def width(self) -> int: ...
    @property
    def height(self) -> int: ...
    @property
    def terrain(self) -> _Cells: ...
    @property
    def rotation(self) -> _Cells: ...
    @property
    def object(self) -> _Cells: ...
    def render(
        self,
        region: Optional[_Region] = None,
        trees: bool = True,
        fit: Optional[int] = None,
        size: Optional[_Size] = None,
        scale: Optional[float] = None,
        out: Optional[_Picture] = None,
    ) -> _Picture: ...
    def minimap(self, region: Optional[_Region] = None) -> _Picture: ...
    def picture_size(
        self,
        region: Optional[_Region] = None,
        fit: Optional[int] = None,
        size: Optional[_Size] = None,
        scale: Optional[float] = None,
        minimap: bool = False,
    ) -> Tuple[int, int]: ...
    def save(
        self,
        path: _Path,
        format: _Format = None,
        region: Optional[_Region] = None,
        trees: bool = True,
        fit: Optional[int] = None,
        size: Optional[_Size] = None,
        scale: Optional[float] = None,
        minimap: bool = False,
    ) -> None: ...
    def write(self, path: _Path) -> None: ...

def open(path: _Path) -> Map: ...
