-- The screensaver's scene: the moor at dusk, fog drifting past the manor and
-- a few fireflies over the heather. Any key or click ends the screensaver.

class 'ScreensaverScreen' (Screen)

function ScreensaverScreen:__init()
    Screen.__init(self, "screensaver")
    self.time = 0
    self.fog = {}
    self.flies = {}
end

function ScreensaverScreen:Load()
    self:CreateObject("background", Animation("data/textures/title_bg"), 512, 384, -10, 0, 1, 1)
    -- Two copies of the fog band side by side drift as one endless band.
    for i = 0, 1 do
        local fog = self:CreateObject("fog" .. i, Animation("data/textures/fog"),
                                      512 + 1024 * i, 600, 1, 0, 1, 1)
        fog:SetOpacity(0.6)
        self.fog[#self.fog + 1] = fog
    end
    for i = 1, 12 do
        local fly = self:CreateObject("firefly" .. i, Animation("data/textures/glow"),
                                      0, 0, 2, 0, 0.6, 0.6)
        fly:SetBlendColor(0xFFF2C46A)
        self.flies[i] = {element = fly, x = 80 + (i * 397) % 860, y = 560 + (i * 131) % 160,
                         phase = i * 1.7}
    end
    self:onUpdate(0)
    return true
end

function ScreensaverScreen:onUpdate(dt)
    self.time = self.time + dt
    for _, fog in ipairs(self.fog) do
        local x = fog:GetX() - 14 * dt
        if x < -512 then
            x = x + 2048
        end
        fog:SetX(x)
    end
    for _, fly in ipairs(self.flies) do
        local t = self.time * 0.35 + fly.phase
        fly.element:SetXY(fly.x + 40 * math.sin(t), fly.y + 18 * math.sin(t * 1.7))
        fly.element:SetOpacity(0.55 + 0.45 * math.sin(self.time * 1.3 + fly.phase))
    end
end

function ScreensaverScreen:onLeftMouseDown(x, y)
    GetApplication():PerformExit()
    return true
end

function ScreensaverScreen:onKeyDown(key)
    GetApplication():PerformExit()
    return true
end
