// Every script entry point the program registers, called with values a
// broken script passes: nil, the wrong types, NaN, infinities, huge numbers,
// hostile strings and objects that died. The list is read from the Lua state
// after the registration, so new bindings join by themselves. A call may
// succeed or raise a script error; the program must neither crash nor leak,
// and it must still run frames afterwards.

#include "tests/game/RunningGameSupport.h"

#include "foundation/Log.h"
#include "foundation/LuaStackGuard.h"
#include "tests/foundation/ScriptTestUtil.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>

#include <lua.hpp>

namespace gametest {
namespace {

// Entry points that wait for the player by design (a nested loop until an
// answer comes) are left out: the sweep gives no answers.
const char* const kWaitsForThePlayer[] = {"BlockExecution"};

// Fills SWEEP_CLASSES with class name -> method table for every class the
// bindings registered, and SWEEP_FUNCTIONS with the global functions that
// the bindings added (everything a bare Lua state with the standard
// libraries does not have).
void PublishEntryPoints(lua_State* state)
{
    wf::LuaStackGuard guard(state);
    lua_newtable(state);
    const auto& classes = luabind::detail::class_registry::get_registry(state)->get_classes();
    for (const auto& entry : classes) {
        luabind::detail::class_rep* rep = entry.second;
        if (rep == nullptr || rep->name() == nullptr || rep->name()[0] == '\0')
            continue;
        lua_pushstring(state, rep->name());
        rep->get_table(state);
        lua_settable(state, -3);
    }
    lua_setglobal(state, "SWEEP_CLASSES");

    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    lua_newtable(state);
    lua_pushglobaltable(state);
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        // key at -2, value at -1
        bool wanted = lua_type(state, -2) == LUA_TSTRING && lua_iscfunction(state, -1);
        if (wanted) {
            const char* name = lua_tostring(state, -2);
            lua_getglobal(bare, name);
            wanted = lua_isnil(bare, -1);
            lua_pop(bare, 1);
            for (const char* excluded : kWaitsForThePlayer)
                wanted = wanted && std::string(name) != excluded;
        }
        if (wanted) {
            lua_pushvalue(state, -2);
            lua_pushvalue(state, -2);
            lua_settable(state, -6);
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    lua_setglobal(state, "SWEEP_FUNCTIONS");
    lua_close(bare);
}

// Ordinary argument lists that make objects of most factories and classes.
const char* const kPlainArguments = R"(
PLAIN_ARGUMENTS = {
    {}, {"sample"}, {"sample", "sample"}, {1}, {1, 1}, {"data/textures/sample"},
    {"sample", 1, 1, 1, 1, 1, 1}, {0, 0, 16, 16}, {"sample", "data/textures/sample", 0, 0, 8, 8, 1, 1},
}
)";

// Collects objects: every global function and class constructor is called
// with a few ordinary argument lists, and what comes back as userdata is
// kept. Objects handed to the autorelease pool die when the chunk's pool
// drains, which gives the sweep its dead objects.
const char* const kCollect = R"(
SAMPLES = {}
local plain = PLAIN_ARGUMENTS
OWNED = {}
local function keep(owning, ok, ...)
    if not ok then return end
    for i = 1, select("#", ...) do
        local value = select(i, ...)
        if type(value) == "userdata" then
            SAMPLES[#SAMPLES + 1] = value
            if owning then OWNED[#OWNED + 1] = value end
        end
    end
end
for name, fn in pairs(SWEEP_FUNCTIONS) do
    for _, args in ipairs(plain) do keep(OWNING[name], pcall(fn, table.unpack(args))) end
end
for name, _ in pairs(SWEEP_CLASSES) do
    local class = _G[name]
    if class ~= nil then
        for _, args in ipairs(plain) do keep(false, pcall(class, table.unpack(args))) end
    end
end
SAMPLE_COUNT = #SAMPLES
-- Which samples each method belongs to (their class has it, or a base
-- does), found while they are alive.
FITS = {}
local seen = {}
for _, methods in pairs(SWEEP_CLASSES) do
    for methodName, method in pairs(methods) do
        -- A derived class's table holds its bases' methods too.
        if type(method) == "function" and not seen[method] then
            seen[method] = true
            for _, sample in ipairs(SAMPLES) do
                local ok, found = pcall(function() return sample[methodName] end)
                if ok and found == method then
                    FITS[method] = FITS[method] or {}
                    table.insert(FITS[method], sample)
                end
            end
        end
    end
end
)";

// The sweep itself: bad values alone and in runs of up to four arguments,
// and every sample (alive or dead) as an argument, to every function; to
// every method on its own objects, alive and dead, likewise; and with nil,
// values of the wrong type and objects of other classes in the object's
// place. (Every sample as the object of every method made tens of millions
// of calls, nearly all refused alike for the object's class.)
const char* const kSweep = R"(
local huge = 2^300
local A = table.pack
local bad = {
    A(), A(nil), A(0/0), A(huge), A(-huge), A(math.huge), A(-math.huge), A(2^31), A(-2^31 - 1),
    A(2^53), A(-1), A(""), A("%s%s%s%n"), A("../../../../etc/passwd"), A(string.rep("x", 70000)),
    A({}), A(function() end), A(true), A(coroutine.create(function() end)),
    A(0/0, 0/0), A(huge, huge, huge), A(-1, -1, -1, -1), A("", "", "", ""),
    A({}, {}, {}), A(nil, 1), A(1, nil, 1), A(0, 0, 0, 0), A(0/0, 0/0, 0/0, 0/0),
    A(-1, -1, -1, -1, -1, -1), A(huge, 0/0, -huge, 0/0, huge, 0/0, 1),
}
local plainBad = {}
for i, args in ipairs(bad) do plainBad[i] = args end
for _, sample in ipairs(DEAD) do bad[#bad + 1] = A(sample) end
for _, sample in ipairs(SAMPLES) do bad[#bad + 1] = A(sample) end
local calls, failures = 0, 0
local function try(fn, ...)
    calls = calls + 1
    if not pcall(fn, ...) then failures = failures + 1 end
end
-- What an owning function answers is given back at once, as its contract asks.
local function tryOwning(fn, ...)
    calls = calls + 1
    local results = table.pack(pcall(fn, ...))
    if not results[1] then failures = failures + 1 end
    for i = 2, results.n do
        if type(results[i]) == "userdata" then results[i]:Release() end
    end
end
for name, fn in pairs(SWEEP_FUNCTIONS) do
    local call = OWNING[name] and tryOwning or try
    for _, args in ipairs(bad) do call(fn, table.unpack(args, 1, args.n)) end
end
-- nil is tried apart: a table cannot hold it. A few objects stand for
-- every class in the wrong object's place.
local wrongSelves = {0/0, "text", {}, function() end}
for i = 1, math.min(4, #SAMPLES) do wrongSelves[#wrongSelves + 1] = SAMPLES[i] end
for i = 1, math.min(4, #DEAD) do wrongSelves[#wrongSelves + 1] = DEAD[i] end
local skip = {}
for _, name in ipairs(SKIP_METHODS) do skip[name] = true end
local swept = {}
for className, methods in pairs(SWEEP_CLASSES) do
    for methodName, method in pairs(methods) do
        if type(method) == "function" and not skip[methodName] and not methodName:match("^__")
            and not swept[method] then
            swept[method] = true
            for _, args in ipairs(bad) do try(method, nil, table.unpack(args, 1, args.n)) end
            for _, self in ipairs(wrongSelves) do
                for _, args in ipairs(plainBad) do try(method, self, table.unpack(args, 1, args.n)) end
            end
            for _, own in ipairs({FITS[method] or {}, DEAD_FITS[method] or {}}) do
                for _, self in ipairs(own) do
                    for _, args in ipairs(bad) do try(method, self, table.unpack(args, 1, args.n)) end
                end
            end
        end
    end
end
SWEEP_CALLS = calls
SWEEP_FAILURES = failures
)";

// Every object a script can make, given to every sequence of the
// reference-count methods: whatever "Release" and "Autorelease" are refused
// or allowed, the object is freed once, by its last holder, and a value that
// outlives it is detached. The sequences that give up more than the script
// took are the ones that freed objects still held.
const char* const kReferenceSweep = R"(
local plain = PLAIN_ARGUMENTS
local makers = {}
for name, fn in pairs(SWEEP_FUNCTIONS) do makers[#makers + 1] = {name, fn} end
for name, _ in pairs(SWEEP_CLASSES) do
    if _G[name] ~= nil then makers[#makers + 1] = {name, _G[name]} end
end
table.sort(makers, function(a, b) return a[1] < b[1] end)
KEPT = {}
local made = 0
for _, maker in ipairs(makers) do
    for _, args in ipairs(plain) do
        local results = table.pack(pcall(maker[2], table.unpack(args)))
        for i = 2, results.n do
            local value = results[i]
            local ok, release = pcall(function() return value.Release end)
            if type(value) == "userdata" and ok and release ~= nil then
                made = made + 1
                -- A value whose object died meanwhile fails already when
                -- indexed.
                for _, step in ipairs(STEPS) do pcall(function() value[step](value) end) end
                -- Held past the pool that drains after this chunk.
                KEPT[#KEPT + 1] = value
            end
        end
    end
end
MADE = made
)";

// The sequences: each may give up the factory's reference, a pool's, a
// parent's or a Lua value's; only the script's own may go.
const char* const kReferenceSequences[] = {
    "'Release'",
    "'Autorelease'",
    "'Release', 'Release'",
    "'Autorelease', 'Release'",
    "'AddRef', 'Release', 'Release'",
    "'AddRef', 'Autorelease', 'Release', 'Autorelease'",
};

class ScriptSweepTest : public RunningGameTest {};

TEST_F(ScriptSweepTest, NoSequenceOfReferenceCallsFreesAnObjectTwice)
{
    AddScript("main.lua", "function StartApplication(app) end\n");
    RunIsolated([&] {
        Start();
        PublishEntryPoints(wf::ScriptEngine::Instance().GetState());
        ASSERT_TRUE(RunLua(kPlainArguments));
        const int verbosity = ph::GetLogVerbosity();
        ph::SetLogVerbosity(-1);
        for (const char* steps : kReferenceSequences) {
            SCOPED_TRACE(steps);
            ASSERT_TRUE(RunLua(std::string("STEPS = {") + steps + "}"));
            ASSERT_TRUE(RunLua(kReferenceSweep));
            EXPECT_GT(std::stod(test::GlobalText("MADE")), 20);
            RunFrames(1);
            // Kept values: still usable or detached, and given back again.
            ASSERT_TRUE(RunLua("for _, v in ipairs(KEPT) do pcall(tostring, v) "
                               "pcall(function() v:Release() end) "
                               "pcall(function() v:Autorelease() end) end"));
            ASSERT_TRUE(RunLua("KEPT = nil collectgarbage()"));
            RunFrames(1);
        }
        ph::SetLogVerbosity(verbosity);
        RunFrames(2);
    });
}

TEST_F(ScriptSweepTest, EveryEntryPointSurvivesBadArguments)
{
    AddScript("main.lua", "function StartApplication(app) end\n");
    RunIsolated([&] {
        Start();
        lua_State* state = wf::ScriptEngine::Instance().GetState();
        PublishEntryPoints(state);
        // Asking the program to end is not a fault; the sweep wants to see
        // it go on afterwards. A reference the sweep took with AddRef would
        // stay for good (the reference sweep below balances its own).
        ASSERT_TRUE(RunLua("SKIP_METHODS = {'BlockExecution', 'PerformExit', 'AddRef'}"));
        // Functions whose answer carries a reference that the script owns and
        // must give back with Release, as with the methods above: the sweep
        // gives back what it gets from them.
        ASSERT_TRUE(RunLua("OWNING = {CreateProfileSerializer = true, "
                           "CreateProfileDeserializer = true}"));
        // Objects made in one pool and dead by the next.
        ASSERT_TRUE(RunLua(kPlainArguments));
        ASSERT_TRUE(RunLua(kCollect));
        ASSERT_TRUE(RunLua(
            "DEAD = SAMPLES DEAD_FITS = FITS for _, s in ipairs(OWNED) do s:Release() end"));
        RunFrames(2);
        {
            // Fresh objects, alive while the sweep runs in the same pool. Its
            // million script errors would write a log of a hundred megabytes.
            const int verbosity = ph::GetLogVerbosity();
            ph::SetLogVerbosity(-1);
            ph::AutoreleasePool pool;
            ASSERT_TRUE(wf::ScriptEngine::Instance().DoString(kCollect));
            EXPECT_GT(std::stod(test::GlobalText("SAMPLE_COUNT")), 10);
            ASSERT_TRUE(wf::ScriptEngine::Instance().DoString(kSweep));
            // The sweep's own Release calls may have given some back already.
            ASSERT_TRUE(RunLua("for _, s in ipairs(OWNED) do pcall(function() s:Release() end) end "
                               "OWNED = nil"));
            ph::SetLogVerbosity(verbosity);
        }
        EXPECT_GT(std::stod(test::GlobalText("SWEEP_CALLS")), 10000);
        EXPECT_GT(std::stod(test::GlobalText("SWEEP_FAILURES")), 0);
        // The program goes on: frames still run and draw.
        RunFrames(3);
        ASSERT_TRUE(RunLua("SAMPLES = nil DEAD = nil collectgarbage()"));
    });
}

} // namespace
} // namespace gametest
