#include "framework/script/MovieElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/media/MovieElement.h"
#include "framework/script/RegisteredClass.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::MovieElement;

// No autorelease pool: the first reference is the script's, given up with
// "Release" or when Lua collects the value; anything the script attaches the
// element to keeps it as well.
wf::ScriptReference<MovieElement> CreateMovie()
{
    return wf::ScriptReference<MovieElement>(new MovieElement());
}

// The soundtrack stops with the element, even while the script's value
// still holds it.
void DestroyMovie(MovieElement& movie)
{
    movie.StopMovie();
    movie.Destroy();
}

} // namespace

bool RegisterMovieElementBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::SpriteElement), "SpriteElement",
                               "RegisterMovieElementBindings"))
        return false;
    using namespace luabind;
    module(state)[
        class_<MovieElement, wf::SpriteElement, ph::Pointer<MovieElement>>("MovieElement")
            .def("PlayMovie", &MovieElement::PlayMovie)
            .def("StopMovie", &MovieElement::StopMovie)
            .def("IsPlaying", &MovieElement::IsPlaying)
            .def("SetRepeat", &MovieElement::SetRepeat)
            .def("setVolume", &MovieElement::setVolume)
            .def("Destroy", &DestroyMovie),
        def("CreateMovie", &CreateMovie)
    ];
    return true;
}
