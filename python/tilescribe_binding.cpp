// The Python module's native half, _tilescribe: a thin binding of the C
// interface. It turns each call's status into the exception tilescribe's
// errors module names for it, hands the cells out as views over the map's own
// memory, and lets go of the interpreter's lock while a call reads a file,
// draws or encodes. Names, paths and defaults are settled by the pure-Python
// half (tilescribe/__init__.py).
#include "tilescribe/tilescribe.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace py = pybind11;

namespace {

struct ErrorDeleter {
    void operator()(tilescribe_error* error) const { tilescribe_error_free(error); }
};
using ErrorPtr = std::unique_ptr<tilescribe_error, ErrorDeleter>;

// Raises the Python exception for a failed call: tilescribe._errors builds
// it, so that the classes and their bases live in Python, where OSError's
// errno and filename are set the ordinary way.
[[noreturn]] void Raise(tilescribe_status status, tilescribe_error* raw, std::optional<std::string> const& filename = {})
{
    ErrorPtr const error(raw);
    std::string const message = error ? tilescribe_error_message(error.get()) : "an unexpected failure";
    int const code = error ? tilescribe_error_system_code(error.get()) : 0;
    py::object filename_object = py::none();
    if (filename)
        filename_object = py::reinterpret_steal<py::object>(PyUnicode_DecodeFSDefaultAndSize(filename->data(), py::ssize_t(filename->size())));
    py::object const exception = py::module_::import("tilescribe._errors").attr("from_status")(int(status), message, code, filename_object);
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
    throw py::error_already_set();
}

// Runs a C call with the interpreter's lock released, raising on failure.
template<class Call>
void Checked(Call&& call, std::optional<std::string> const& filename = {})
{
    tilescribe_error* error = nullptr;
    tilescribe_status status;
    {
        py::gil_scoped_release const unlocked;
        status = call(&error);
    }
    if (status != TILESCRIBE_OK)
        Raise(status, error, filename);
}

class Map {
public:
    explicit Map(tilescribe_map* handle)
        : m_handle(handle)
    {
    }
    ~Map() { tilescribe_map_free(m_handle); }
    Map(Map const&) = delete;
    Map& operator=(Map const&) = delete;

    tilescribe_map* handle() const { return m_handle; }

private:
    tilescribe_map* m_handle;
};

std::unique_ptr<Map> Open(std::string const& path)
{
    tilescribe_map* handle = nullptr;
    Checked([&](tilescribe_error** error) { return tilescribe_map_open(path.c_str(), &handle, error); }, path);
    return std::make_unique<Map>(handle);
}

std::unique_ptr<Map> FromBytes(py::buffer const& data)
{
    py::buffer_info const info = data.request();
    if (info.ndim != 1 || info.itemsize != 1 || info.strides[0] != 1)
        throw py::type_error("from_bytes takes a contiguous buffer of bytes");
    tilescribe_map* handle = nullptr;
    Checked([&](tilescribe_error** error) { return tilescribe_map_from_bytes(info.ptr, size_t(info.size), &handle, error); });
    return std::make_unique<Map>(handle);
}

std::unique_ptr<Map> New(int32_t width, int32_t height)
{
    tilescribe_map* handle = nullptr;
    Checked([&](tilescribe_error** error) { return tilescribe_map_new(width, height, &handle, error); });
    return std::make_unique<Map>(handle);
}

// One field of every cell, as a (height, width) int32 array over the map's
// memory; the array's base is the map, which it keeps alive.
py::array CellField(py::object const& owner, std::size_t field_offset)
{
    Map const& map = owner.cast<Map const&>();
    tilescribe_cell* first = nullptr;
    ptrdiff_t column_stride = 0, row_stride = 0;
    tilescribe_map_cells(map.handle(), &first, &column_stride, &row_stride);
    auto* const field = reinterpret_cast<int32_t*>(reinterpret_cast<char*>(first) + field_offset);
    return py::array_t<int32_t>({ py::ssize_t(tilescribe_map_height(map.handle())), py::ssize_t(tilescribe_map_width(map.handle())) },
        { py::ssize_t(row_stride), py::ssize_t(column_stride) }, field, owner);
}

// The options as the Python half passes them: region (a 4-tuple or None),
// trees, minimap, fit, width, height, scale, format.
using Options = std::tuple<std::optional<std::tuple<int32_t, int32_t, int32_t, int32_t>>, bool, bool, int32_t, int32_t, int32_t, double, int>;

tilescribe_render_options ToC(Options const& given)
{
    tilescribe_render_options options;
    tilescribe_render_options_init(&options);
    auto const& [region, trees, minimap, fit, width, height, scale, format] = given;
    if (region) {
        options.has_region = 1;
        std::tie(options.start_column, options.start_row, options.end_column, options.end_row) = *region;
    }
    options.trees = trees ? 1 : 0;
    options.minimap = minimap ? 1 : 0;
    options.fit = fit;
    options.width = width;
    options.height = height;
    options.scale = scale;
    options.format = static_cast<tilescribe_format>(format);
    return options;
}

// The rows of a caller's array, which must hold the picture's pixels as
// tilescribe_render_rgb writes them: three bytes a pixel, side by side.
ptrdiff_t RowStride(py::array const& out, int32_t width, int32_t height)
{
    if (!out.dtype().is(py::dtype::of<uint8_t>()))
        throw py::type_error("out must be an array of uint8");
    if (out.ndim() != 3 || out.shape(0) != height || out.shape(1) != width || out.shape(2) != 3)
        throw py::value_error("out must have the picture's shape, (" + std::to_string(height) + ", " + std::to_string(width) + ", 3)");
    if (out.strides(2) != 1 || out.strides(1) != 3 || out.strides(0) < ptrdiff_t(3) * width)
        throw py::value_error("out must hold each row's pixels side by side, three bytes each");
    if (!out.writeable())
        throw py::value_error("out is read-only");
    return out.strides(0);
}

// The picture drawn straight into the array that is returned: a new one, or
// the caller's.
py::array Render(Map const& map, Options const& given, std::optional<py::array> const& out)
{
    tilescribe_render_options const options = ToC(given);
    int32_t width = 0, height = 0;
    Checked([&](tilescribe_error** error) { return tilescribe_picture_size(map.handle(), &options, &width, &height, error); });
    py::array pixels = out ? *out : py::array_t<uint8_t>({ py::ssize_t(height), py::ssize_t(width), py::ssize_t(3) });
    ptrdiff_t const stride = out ? RowStride(pixels, width, height) : ptrdiff_t(width) * 3;
    auto* const data = static_cast<uint8_t*>(pixels.mutable_data());
    Checked([&](tilescribe_error** error) { return tilescribe_render_rgb(map.handle(), &options, data, stride, width, height, error); });
    return pixels;
}

py::tuple PictureSize(Map const& map, Options const& given)
{
    tilescribe_render_options const options = ToC(given);
    int32_t width = 0, height = 0;
    Checked([&](tilescribe_error** error) { return tilescribe_picture_size(map.handle(), &options, &width, &height, error); });
    return py::make_tuple(width, height);
}

void Save(Map const& map, std::string const& path, Options const& given)
{
    tilescribe_render_options const options = ToC(given);
    Checked([&](tilescribe_error** error) { return tilescribe_render_to_file(map.handle(), &options, path.c_str(), error); }, path);
}

void Write(Map const& map, std::string const& path)
{
    Checked([&](tilescribe_error** error) { return tilescribe_map_save(map.handle(), path.c_str(), error); }, path);
}

}

PYBIND11_MODULE(_tilescribe, module)
{
    module.doc() = "The native half of tilescribe: a thin binding of libtilescribe's C interface.";
    // pybind11 finds NumPy's interface, and each array type's, once, in
    // static variables made on first use. Made here, while the module is
    // imported, rather than in the first call: there, NumPy's import lets go
    // of the interpreter's lock, and a second thread calling in meanwhile
    // would wait for the static while holding the lock the first one needs.
    py::array_t<uint8_t> const pictures(0);
    py::array_t<int32_t> const cells(0);
    module.attr("version") = tilescribe_version();
    module.attr("FORMAT_BY_NAME") = int(TILESCRIBE_FORMAT_BY_NAME);
    module.attr("FORMAT_BMP") = int(TILESCRIBE_FORMAT_BMP);
    module.attr("FORMAT_PNG") = int(TILESCRIBE_FORMAT_PNG);
    module.attr("FORMAT_WEBP") = int(TILESCRIBE_FORMAT_WEBP);

    py::class_<Map>(module, "Map", "A map handle of libtilescribe.")
        .def_property_readonly("width", [](Map const& map) { return tilescribe_map_width(map.handle()); })
        .def_property_readonly("height", [](Map const& map) { return tilescribe_map_height(map.handle()); })
        .def_property_readonly("terrain", [](py::object self) { return CellField(self, offsetof(tilescribe_cell, terrain)); })
        .def_property_readonly("rotation", [](py::object self) { return CellField(self, offsetof(tilescribe_cell, rotation)); })
        .def_property_readonly("object", [](py::object self) { return CellField(self, offsetof(tilescribe_cell, object)); })
        .def("render", &Render, py::arg("options"), py::arg("out") = py::none())
        .def("picture_size", &PictureSize, py::arg("options"))
        .def("save", &Save, py::arg("path"), py::arg("options"))
        .def("write", &Write, py::arg("path"));

    module.def("open", &Open, py::arg("path"));
    module.def("from_bytes", &FromBytes, py::arg("data"));
    module.def("new", &New, py::arg("width"), py::arg("height"));
}
