-- The scene benchmark (tools/scene-bench): N sprite elements of SIZE x SIZE
-- pixels, each with its own blend colour, still, moved by the engine's own
-- tweens or moved by this script every frame. Frames are counted in windows
-- of one second of the engine's frame time, after a warm-up; the median
-- window is printed as a RESULT line and the program ends.
--   BENCH_MODE  "still", "tween" or "script"
--   BENCH_N, BENCH_SIZE, BENCH_SECONDS, BENCH_WARMUP

local mode = BENCH_MODE or "still"
local count = BENCH_N or 0
local size = BENCH_SIZE or 16
local seconds = BENCH_SECONDS or 5
local warmup = BENCH_WARMUP or 1
local W, H = 1024, 768

-- The peer draws the same picture: a disc of full alpha on a half-alpha
-- square, with a fine checker of grey levels. Written as an uncompressed
-- TGA (the decoder reads it) so the benchmark needs no image tool.
local function WriteSpriteImage(path, side)
    local bytes = {string.char(0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        side % 256, math.floor(side / 256), side % 256, math.floor(side / 256), 32, 8)}
    local c = (side - 1) / 2
    -- Rows bottom to top (the header says so with bit 5 clear).
    for y = side - 1, 0, -1 do
        for x = 0, side - 1 do
            local dx, dy = x - c, y - c
            local v = math.floor((0.6 + 0.4 * ((x + y) % 2)) * 255 + 0.5)
            local a = (dx * dx + dy * dy <= c * c) and 255 or 128
            bytes[#bytes + 1] = string.char(v, v, v, a)
        end
    end
    local file = assert(io.open(path, "wb"))
    file:write(table.concat(bytes))
    file:close()
end

local sprites = {}

local function Populate(app)
    local path = "data/bench" .. size .. ".tga"
    WriteSpriteImage(path, size)
    local animation = CreateAnimation(path, 0, 0, size, size, 1, 1)
    math.randomseed(1)
    for i = 1, count do
        local sprite = CreateSprite()
        sprite:SetAnimation(animation)
        local x, y = math.random() * (W - size), math.random() * (H - size)
        sprite:SetXY(x, y)
        -- 0xAARRGGBB
        sprite:SetBlendColor(0xFF000000 + math.random(64, 255) * 65536 + math.random(64, 255) * 256
            + math.random(64, 255))
        app:Add(sprite)
        if mode == "tween" then
            local tween = moveElementTo(sprite, 1 + math.random() * 2,
                math.random() * (W - size), math.random() * (H - size))
            tween:SetMode(8 + 4) -- ping-pong, looping
        elseif mode == "script" then
            sprites[i] = {sprite = sprite, x = x, y = y,
                vx = (math.random() - 0.5) * 4, vy = (math.random() - 0.5) * 4}
        end
    end
end

-- Moves every sprite a step, bouncing at the window's edges.
local function MoveAll()
    for i = 1, #sprites do
        local s = sprites[i]
        local x, y = s.x + s.vx, s.y + s.vy
        if x < 0 or x > W - size then s.vx = -s.vx; x = s.x end
        if y < 0 or y > H - size then s.vy = -s.vy; y = s.y end
        s.x, s.y = x, y
        s.sprite:SetXY(x, y)
    end
end

local function Median(values)
    table.sort(values)
    local n = #values
    if n == 0 then return 0 end
    if n % 2 == 1 then return values[(n + 1) / 2] end
    return (values[n / 2] + values[n / 2 + 1]) / 2
end

function StartApplication(app)
    io.stdout:setvbuf("line")
    Populate(app)
    local frames, windows, samples = 0, 0, {}
    local everyFrame = CreateTimer(0, function()
        frames = frames + 1
        if mode == "script" then MoveAll() end
    end)
    everyFrame.cyclic = true
    app:Add(everyFrame)
    local everySecond = CreateTimer(1, function()
        windows = windows + 1
        if windows > warmup then samples[#samples + 1] = frames end
        frames = 0
        if #samples >= seconds then
            print(string.format("RESULT mode=%s n=%d size=%d fullscreen=%s fps_median=%.1f",
                mode, count, size, tostring(BENCH_FULLSCREEN == true), Median(samples)))
            app:PerformExit()
        end
    end)
    everySecond.cyclic = true
    app:Add(everySecond)
end

function ApplicationWillExit(app)
end
