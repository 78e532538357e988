/*
 * Exposes float points and rectangles to Lua through luabind, with a colour-table converter and a
 * point-in-rectangle test built on the same Rect type.
 */
#include "foundation/GeometryBindings.h"

#include "foundation/Color.h"
#include "foundation/NumberConversion.h"
#include "foundation/Rect.h"
#include "foundation/ScriptBinding.h"
#include "foundation/Vector.h"

#include <luabind/function.hpp>
#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include <optional>

namespace {

using Point = ph::Vector<float>;
using Rect = ph::Rect_t<float>;

// Raw reads: a colour is a plain table, and a raw read cannot raise a Lua
// error through this C++ frame.
std::optional<int32_t> ReadComponent(const luabind::object& table, const char* key)
{
    const luabind::object field = luabind::rawget(table, key);
    // A string such as "255" or a missing key gives no component, which turns the whole colour
    // white unless that key is the alpha.
    if (luabind::type(field) != LUA_TNUMBER)
        return std::nullopt;
    return ph::TruncateToInt32(luabind::object_cast<lua_Number>(field));
}

wf::Color32 TableToDWORD(const luabind::object& value)
{
    // A non-table argument such as nil or a number yields opaque white, the same as a table that
    // lacks a colour channel.
    if (luabind::type(value) != LUA_TTABLE)
        return 0xFFFFFFFFu;
    // For example, {r = 255, g = 0, b = 0} takes the default alpha of 255 and gives 0xFF000000 +
    // 0x00FF0000 = 0xFFFF0000.
    return ph::ColorFromComponents(ReadComponent(value, "r"), ReadComponent(value, "g"),
                                   ReadComponent(value, "b"), ReadComponent(value, "a"));
}

bool TestPointInRect(float px, float py, float x, float y, float width, float height)
{
    // Builds a temporary Rect from the scalars, so scripts need not make one.
    return Rect(x, y, width, height).Contains(Point(px, py));
}

} // namespace

bool RegisterGeometryBindings(lua_State* state)
{
    using namespace luabind;
    // Rect gets no bound constructor, so scripts can only receive rectangles from engine
    // functions.
    module(state)[
        class_<Point>("Point")
            .def(constructor<float, float>())
            .def_readwrite("x", &Point::x)
            .def_readwrite("y", &Point::y),
        class_<Rect>("Rect")
            .property("origin", &Rect::GetOrigin, &Rect::SetOrigin)
            .property("size", &Rect::GetSize, &Rect::SetSize)
            .def_readonly("minX", &Rect::x)
            .def_readonly("minY", &Rect::y)
            .property("maxX", &Rect::GetMaxX)
            .property("maxY", &Rect::GetMaxY)
            .def_readonly("width", &Rect::width)
            .def_readonly("height", &Rect::height),
        def("TableToDWORD", &TableToDWORD),
        def("TestPointInRect", &TestPointInRect)
    ];
    // Always reports success.
    return true;
}
