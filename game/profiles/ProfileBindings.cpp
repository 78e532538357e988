#include "game/profiles/ProfileBindings.h"

#include "foundation/FileSystem.h"
#include "foundation/IInputStream.h"
#include "foundation/IOutputStream.h"
#include "foundation/Log.h"
#include "foundation/ScriptBinding.h"
#include "framework/Application.h"
#include "framework/script/RegisteredClass.h"
#include "game/profiles/ProfilePath.h"

#include <luabind/scope.hpp>

#include <cmath>
#include <limits>

namespace {

using ph::IInputStream;
using ph::IOutputStream;

// What a refused name gets for writing: a stream that writes nothing.
class NothingWritten : public IOutputStream {
public:
    int Write(const void*, int) override { return 0; }
    bool Seek(int) override { return false; }
};

// Far beyond any profile the game writes (a few hundred bytes): a larger
// file is damaged, and is not read whole for its checksum.
constexpr int kMaxProfileBytes = 16 * 1024 * 1024;

ph::string DataFolder()
{
    const wf::Application* application = wf::Application::Instance();
    return application ? application->GetUserDataFolder() : ph::string();
}

// The script owns the stream's one reference ("Release" or "Autorelease"
// gives it back); the Lua value does not.
template <class T>
T* GiveToScript(ph::Pointer<T> stream)
{
    T* given = stream.Get();
    given->AddRef();
    given->MarkScriptReference();
    return given;
}

IOutputStream* CreateProfileSerializer(const ph::string& name)
{
    ph::string path;
    if (!gf::ResolveProfilePath(DataFolder(), name, "CreateProfileSerializer", path))
        return GiveToScript(ph::AdoptReference<IOutputStream>(new NothingWritten));
    ph::Pointer<ph::FileWriter> writer = ph::FileSystem::Instance()->OpenWrite(path, true);
    writer->SetCheckSum(true);
    return GiveToScript(writer);
}

IInputStream* CreateProfileDeserializer(const ph::string& name)
{
    ph::string path;
    if (!gf::ResolveProfilePath(DataFolder(), name, "CreateProfileDeserializer", path))
        return nullptr;
    ph::Pointer<IInputStream> reader = ph::FileSystem::Instance()->OpenRead(path, true);
    if (!reader)
        return nullptr;
    if (reader->GetSize() > kMaxProfileBytes) {
        PH_LOG(ph::kLogError) << "CreateProfileDeserializer: profile \"" << name.c_str() << "\" ("
                              << reader->GetSize() << " bytes) is too large to be one; taken as damaged";
        return nullptr;
    }
    return GiveToScript(reader);
}

void DeleteProfileFile(const ph::string& name)
{
    ph::string path;
    if (gf::ResolveProfilePath(DataFolder(), name, "DeleteProfileFile", path))
        ph::FileSystem::Instance()->Remove(path, true);
}

// The stream comes by reference, as every method's object: called without
// it, a script error. Write failures are not reported to scripts.
void WriteString(IOutputStream& stream, const ph::string& text)
{
    stream.WriteString(text);
}

// A Lua number beyond the float range is stored as an infinity of its sign.
float ToFloat(double value)
{
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

void WriteNumber(IOutputStream& stream, double value)
{
    stream.WriteNumber(ToFloat(value));
}

void SerializePair(IOutputStream& stream, const ph::string& text, double value)
{
    stream.SerializePair(text, ToFloat(value));
}

ph::string ReadString(IInputStream& stream)
{
    ph::string text;
    IInputStream::ReadString(&stream, text);
    return text;
}

float ReadNumber(IInputStream& stream)
{
    float value = 0.0f;
    stream.ReadNumber(value);
    return value;
}

bool TestCheckSum(IInputStream& stream)
{
    return stream.testCheckSum();
}

} // namespace

bool RegisterProfileBindings(lua_State* state)
{
    using namespace luabind;
    if (!wf::IsClassRegistered(state, typeid(ph::RefCounter), "RefCounter",
                               "RegisterProfileBindings"))
        return false;
    module(state)[
        class_<IOutputStream, ph::RefCounter, ph::Pointer<IOutputStream>>("OutputStream")
            .def("SerializePair", &SerializePair)
            .def("WriteNumber", &WriteNumber)
            .def("WriteString", &WriteString),
        class_<IInputStream, ph::RefCounter, ph::Pointer<IInputStream>>("IInputStream")
            .def("ReadNumber", &ReadNumber)
            .def("ReadString", &ReadString)
            .def("testCheckSum", &TestCheckSum),
        def("CreateProfileSerializer", &CreateProfileSerializer),
        def("CreateProfileDeserializer", &CreateProfileDeserializer),
        def("DeleteProfileFile", &DeleteProfileFile)
    ];
    return true;
}
