-- Lua 5.1 functions that scripts written for 5.1 rely on, run on our 5.2
-- state. Each case runs protected; failures are collected in compatFailures.

local cases = {}
local function case(name, fn) cases[#cases + 1] = {name = name, fn = fn} end

case("getfenv of the main chunk and of level 0 is the global table", function()
    assert(getfenv() == _G)
    assert(getfenv(1) == _G)
    assert(getfenv(0) == _G)
end)

case("setfenv gives one function its own globals", function()
    local function reader() return marker end
    local function sibling() return marker end  -- shares reader's _ENV upvalue
    marker = "global"
    local env = {marker = "private"}
    assert(setfenv(reader, env) == reader, "setfenv returns the function")
    assert(reader() == "private")
    assert(sibling() == "global", "other functions of the chunk keep theirs")
    assert(getfenv(reader) == env)
    assert(getfenv(sibling) == _G)
    marker = nil
end)

case("sandboxing a loaded chunk", function()
    local chunk = assert(loadstring("sandboxed = 5 return sandboxed"))
    local env = {}
    setfenv(chunk, env)
    assert(chunk() == 5)
    assert(env.sandboxed == 5 and sandboxed == nil)
end)

case("setfenv by level changes the running function", function()
    local function run()
        local env = setmetatable({}, {__index = _G})
        setfenv(1, env)
        levelMarker = 1
        return env
    end
    local env = run()
    assert(env.levelMarker == 1)
    assert(rawget(_G, "levelMarker") == nil)
end)

case("getfenv by level", function()
    local env = setmetatable({}, {__index = _G})
    local function inner() return getfenv(2) end
    local function outer()
        local env = inner()  -- not a tail call: outer must stay on the stack
        assert(env)
        return env
    end
    setfenv(outer, env)
    assert(outer() == env)
end)

case("functions without globals and C functions", function()
    local function pure(a) return a end
    assert(getfenv(pure) == _G)
    assert(setfenv(pure, {}) == pure)
    assert(getfenv(print) == _G)
    local ok, message = pcall(setfenv, print, {})
    assert(not ok and message:find("cannot change environment", 1, true), message)
end)

case("bad arguments", function()
    local ok, message = pcall(getfenv, 50)
    assert(not ok and message:find("invalid level", 1, true), message)
    ok, message = pcall(getfenv, -1)
    assert(not ok and message:find("level must be non-negative", 1, true), message)
    ok, message = pcall(setfenv, function() return x end, 5)
    assert(not ok and message:find("table expected", 1, true), message)
end)

case("setfenv(0) replaces the global table for the C side and later chunks", function()
    local saved = _G
    local replacement = setmetatable({}, {__index = saved})
    setfenv(0, replacement)
    local chunk = loadstring("threadMarker = 7")
    chunk()
    setfenv(0, saved)
    assert(replacement.threadMarker == 7)
    assert(rawget(saved, "threadMarker") == nil)
    assert(getfenv(0) == saved)
end)

case("table.getn is the raw length", function()
    assert(table.getn({}) == 0)
    assert(table.getn({1, 2, 3}) == 3)
    local counted = setmetatable({1, 2}, {__len = function() return 99 end})
    assert(#counted == 99 and table.getn(counted) == 2)
end)

case("math.mod is fmod", function()
    assert(math.mod(7, 3) == 1)
    assert(math.mod(-7, 3) == -1)
    assert(math.mod(5.5, 2) == 1.5)
end)

case("unpack, loadstring and module are still there", function()
    local a, b, c = unpack({1, 2, 3})
    assert(a == 1 and b == 2 and c == 3)
    assert(loadstring("return 1 + 1")() == 2)
    local chunk = loadstring([[
        module("compat_module", package.seeall)
        function answer() return 42 end
    ]])
    chunk()
    assert(compat_module.answer() == 42)
    assert(rawget(_G, "answer") == nil)
    package.loaded.compat_module = nil
    compat_module = nil
end)

compatFailures = ""
for _, c in ipairs(cases) do
    local ok, message = pcall(c.fn)
    if not ok then
        compatFailures = compatFailures .. c.name .. ": " .. tostring(message) .. "\n"
    end
end
compatCases = #cases
