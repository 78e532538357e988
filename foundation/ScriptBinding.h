#pragma once

// How engine classes cross into Lua. Every binding file includes this header
// (and only binding files: it brings in luabind's class templates).
//
// Ownership. A ph::RefCounter object starts with a count of 1, owned by its
// creator.
// - Register classes that Lua may own with ph::Pointer as the holder:
//     class_<Sprite, bases<Element>, ph::Pointer<Sprite>>("Sprite")
//   luabind finds the raw object through ph::get_pointer (Pointer.h) by
//   argument-dependent lookup.
// - An object constructed from Lua (Sprite()) is held by its Lua value, which
//   takes over the first reference instead of adding one: the count is 1, and
//   the object dies when Lua collects the value and nothing else holds it.
// - A raw pointer returned to Lua gives Lua no reference: the object must be
//   kept alive elsewhere (a parent, an autorelease pool). A script may keep
//   the value longer; it is detached when the object dies, and using it is
//   then a script error (ScriptObjectViews.h). A ph::Pointer
//   returned by value gives Lua one counted reference.
// - Functions bound for Lua take engine objects as raw pointers (a Lua value
//   made from a raw pointer cannot become a ph::Pointer argument) and keep
//   them with a ph::Pointer of their own.
// - adopt(_N) hands C++ one reference that it must release. A plain object
//   stays usable from Lua (its Lua value keeps its own reference). A
//   script-extensible object (see below) gives the Lua value's reference to
//   C++ and then keeps its Lua self alive until the C++ object dies (so its
//   Lua methods keep working); from then on only C++ references keep it, so
//   the object's destructor detaches its Lua self (gf::DetachScriptSelf):
//   a Lua value kept longer then raises a script error when used.
//
// The script's own references. "AddRef", "Release" and "Autorelease" hand a
// script manual counting, but a script may give up only references it took:
// each object counts the references scripts hold
// (RefCounter::MarkScriptReference). "AddRef" takes one; a factory whose new
// object's first reference belongs to the script marks that one; "Release"
// and "Autorelease" give one up, and with none held they are a script error
// that changes nothing. The references of parents, pools and Lua values are
// never the script's, so no sequence of these calls frees an object that
// anything else still holds. A factory hands the script the first reference
// in one of two ways:
// - wf::ScriptReference<T>(new T(...)) when the Lua value is the keeper
//   ("CreateMovie", "CreateSound", "CreateVoice"): "Release" gives the
//   reference up at once, and collecting the value gives up one the script
//   still holds, so whichever comes first, nothing is given up twice.
// - a raw pointer after MarkScriptReference when the value must not keep the
//   object (a profile stream stays open until the script gives it back).
// Factories whose result goes to an autorelease pool return
// ph::Autorelease(new T(...)); a script keeps such an object with "AddRef".
//
// Script-extensible classes. Task, Event and ScriptedScreen derive from
// luabind::wrap_base themselves (there is no separate wrapper class): each
// overridable virtual calls the Lua method of the same name on the object's
// Lua self, and a static default_<name> runs the class's own version:
//     class Task : public ph::RefCounter, public luabind::wrap_base, ... {
//         virtual void Evaluate();                // calls Lua "Evaluate"
//         static void default_Evaluate(Task*) {}
//     };
//     class_<Task, bases<gf::EventDispatcher, ph::RefCounter>, ph::Pointer<Task>>("Task")
//         .def(constructor<const ph::string&>())
//         .def("Evaluate", &Task::Evaluate, &Task::default_Evaluate)
// Registering the default for every name lets a Lua subclass define only what
// it needs, and lets it call the base version explicitly. An object made by
// C++ has no Lua self (wf::HasScriptSelf) and runs the defaults. The link to
// the Lua self is weak: C++ that keeps a Lua-created object takes it with
// adopt or gf::AdoptScriptObject, or its Lua self (with the script's methods
// and fields) is collected once Lua forgets it.
//
// Values.
// - Colours cross as uint32_t (wf::Color32): 0xAARRGGBB in Lua reads back as
//   the same number, and -1 becomes 0xFFFFFFFF. Never unsigned long: it is 64
//   bits here and -1 would read back as 1.8e19.
// - A Lua number reaching an integer (an int or uint32_t parameter, a field
//   read from a table) is truncated toward zero and wrapped modulo 2^32;
//   NaN and the infinities give 0. ph::TruncateToInt32
//   (NumberConversion.h) states the rule for code that reads numbers itself.
// - Getters return values, not const references: a reference would give Lua
//   a view into C++ storage that changes with it and dangles after it.
// - Two pushes of the same object are different Lua values: scripts and tests
//   compare names, not objects.
//
// Errors. luabind turns an exception thrown by a bound function into a Lua
// error. C++ that calls into Lua outside wf::ScriptEngine (a call to a Lua self,
// call_member, calling a luabind::object) catches luabind::error and
// luabind::cast_failed where it calls, under a wf::LuaStackGuard: a failed
// call leaves its error value on the stack. The message handler
// (wf::ScriptEngine::OnLuaError) has already logged the Lua message.
//
// Lifetime. A luabind::object refers to the state: every object that stores
// one (handlers, invocations) must be destroyed before the state closes at
// exit. The engine is built first and closed last, so objects owned by the
// application (destroyed in main) or by statics built after it are safe.

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"
#include "foundation/ScriptObjectViews.h"

#include <luabind/class.hpp>
#include <luabind/wrapper_base.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace wf {

using Color32 = uint32_t;

// For factories whose new object's first reference goes to a Lua value
// (a constructor-like factory: "Release" on it is a script error).
using ph::AdoptReference;

// The holder a factory returns when the new object's first reference belongs
// to the script and the Lua value is its keeper (see "The script's own
// references" above). The value holds that reference while the script does:
// when Lua collects the value, it gives up one reference the script still
// holds, so a script that only drops the value leaves nothing behind. The
// value is noted as a view of the object (ScriptObjectViews.h): if the
// script's "Release" lets the object die, the value is detached with it.
template <class T>
class ScriptReference {
public:
    // Takes the new object's first reference as the script's.
    explicit ScriptReference(T* fresh) : watch_(fresh)
    {
        if (fresh)
            fresh->MarkScriptReference();
    }
    ScriptReference(ScriptReference&&) noexcept = default;
    ScriptReference(const ScriptReference&) = delete;
    ScriptReference& operator=(const ScriptReference&) = delete;
    // Also runs while the object dies (its views are detached), when the
    // script holds no reference to it any more, and after it died (another
    // owner let it go while the script state closed): then it does nothing.
    ~ScriptReference()
    {
        if (T* object = Get(); object && object->UnmarkScriptReference())
            object->Release();
    }

    // Null once the object died.
    T* Get() const { return static_cast<T*>(watch_.Get()); }

    // adopt(): the receiver gets one reference of its own.
    friend void release_ownership(ScriptReference& holder)
    {
        if (T* object = holder.Get())
            object->AddRef();
    }

    // Pushes the value through the binding layer and notes it as a view.
    friend void make_instance(lua_State* state, ScriptReference holder)
    {
        T* object = holder.Get();
        luabind::detail::make_instance(state, std::move(holder));
        NoteScriptView(state, object);
    }

private:
    ph::ObjectWatch watch_;
};

template <class T>
T* get_pointer(const ScriptReference<T>& holder)
{
    return holder.Get();
}

} // namespace wf

namespace ph {

// Found by argument-dependent lookup when adopt() takes an object from a Lua
// value held through ph::Pointer (luabind's own fallback throws "smart
// pointer does not allow ownership transfer"). The receiver gets one
// reference; see the header comment for what the Lua value keeps.
template <class T>
void release_ownership(Pointer<T>& holder)
{
    T* object = holder.Get();
    if (!object)
        return;
    object->AddRef();
    // The wrapper now holds its Lua self strongly; the Lua value still holding
    // the object would make a cycle that is never collected.
    if (dynamic_cast<luabind::wrap_base*>(object))
        holder.Reset();
}

} // namespace ph

namespace luabind {
namespace detail {

// The engine class of a value that a new object of class T can fill: the
// value's class or one of its bases (searched in that order) that the object
// converts to. Unknown (0) when there is none.
inline class_id FillableClass(const class_rep* value, void* object, class_id objectClass)
{
    if (value->get_class_type() == class_rep::cpp_class) {
        const class_id id = value->classes().get(value->type());
        if (id != unknown_class && value->casts().cast(object, objectClass, id, objectClass, object).first)
            return id;
    }
    for (const class_rep* base : value->bases())
        if (const class_id id = FillableClass(base, object, objectClass); id != unknown_class)
            return id;
    return unknown_class;
}

// The value a constructor fills with its new object: the new, still empty
// value that "Class(...)" made, or that a Lua subclass's __init passes on to
// its base. A script that calls __init itself on anything else (nil, a
// number, a value of an unrelated class, one already made) gets a script
// error instead of a write through that value.
template <class T>
object_rep* ConstructedSelf(argument const& self_, T* object)
{
    lua_State* state = self_.interpreter();
    self_.push(state);
    object_rep* self = get_instance(state, -1);
    lua_pop(state, 1);
    const class_id fillable =
        self ? FillableClass(self->crep(), object, registered_class<T>::id) : unknown_class;
    if (fillable == unknown_class)
        throw std::invalid_argument("__init: self is not a new value of this class");
    if (self->get_instance(fillable).first)
        throw std::invalid_argument("__init: the value is made already");
    return self;
}

// Construction from Lua for classes held by ph::Pointer: the holder takes the
// new object's first reference (luabind's generic version would add a second
// one, which nothing ever releases).
template <class T, class U, class Signature>
struct construct<T, ph::Pointer<U>, Signature> {
    using holder_type = pointer_holder<ph::Pointer<U>, T>;

    template <class... Arguments>
    void operator()(argument const& self_, Arguments&&... arguments) const
    {
        std::unique_ptr<T> instance(new T(std::forward<Arguments>(arguments)...));
        object_rep* self = ConstructedSelf(self_, instance.get());
        inject_backref(self_.interpreter(), instance.get(), instance.get());

        void* naked = instance.get();
        ph::Pointer<U> pointer = wf::AdoptReference<U>(instance.release());

        void* storage = self->allocate(sizeof(holder_type));
        self->set_instance(new (storage) holder_type(std::move(pointer), registered_class<T>::id, naked));
    }
};

// Construction from Lua for value classes (no holder given): luabind's own
// version with the same check of its value.
template <class T, class Signature>
struct construct<T, std::unique_ptr<T>, Signature> {
    using holder_type = pointer_holder<std::unique_ptr<T>, T>;

    template <class... Arguments>
    void operator()(argument const& self_, Arguments&&... arguments) const
    {
        std::unique_ptr<T> instance(new T(std::forward<Arguments>(arguments)...));
        object_rep* self = ConstructedSelf(self_, instance.get());
        inject_backref(self_.interpreter(), instance.get(), instance.get());

        void* naked = instance.get();
        void* storage = self->allocate(sizeof(holder_type));
        self->set_instance(new (storage) holder_type(std::move(instance), registered_class<T>::id, naked));
    }
};

} // namespace detail
} // namespace luabind
