/*
 * Registers the physics tree for Lua as an element that can be built from two points, together
 * with two free factory functions.
 */
#include "game/script/PhysTreeBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/scenery/PhysTree.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

bool RegisterPhysTreeBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::Element), "Element", "RegisterPhysTreeBindings"))
        return false;
    using namespace luabind;
    using gf::PhysTree;
    using Point = ph::Vector<float>;
    // createPhysTree is overloaded, so each overload is taken into a typed function pointer. Both
    // are then defined under one Lua name and told apart by their arguments: two points, or a
    // string followed by two points.
    PhysTree* (*plain)(Point, Point) = &gf::createPhysTree;
    PhysTree* (*withBackground)(const ph::string&, Point, Point) = &gf::createPhysTree;
    module(state)[
        class_<PhysTree, wf::Element, ph::Pointer<PhysTree>>("PhysTree")
            .def(constructor<Point, Point>())
            .def("addLeaf", &PhysTree::addLeaf)
            .def("addBackground", &PhysTree::addBackground),
        def("createPhysTree", plain),
        def("createPhysTree", withBackground)
    ];
    return true;
}
