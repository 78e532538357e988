-- The intro: our movie of dawn over the moor with its soundtrack
-- (data/movies/). A click or a key skips to the title; so does its end, and
-- a movie that cannot play. Escape still leaves the game, and the console
-- key still opens the console.

class 'IntroScreen' (Screen)

-- The movie's length in seconds.
local INTRO_SECONDS = 4

function IntroScreen:__init()
    Screen.__init(self, "intro")
    self.time = 0
end

function IntroScreen:Load()
    self.movie = CreateMovie()
    self.movie:SetName("introMovie")
    -- 512 x 384, drawn around its centre to fill the screen.
    self.movie:SetXY(512, 384)
    self.movie:SetScale(2)
    self.movie:setVolume(1)
    -- Marked like the screen's own objects, so clicks on it reach the screen.
    self.movie:SetIgnoresMouse(true)
    self.movie:PlayMovie("data/movies/intro.ogv", "data/movies/intro.ogg")
    self:Add(self.movie)
    return true
end

function IntroScreen:onUpdate(dt)
    self.time = self.time + dt
    -- Once another screen has come (the intro fades out), nothing more.
    local top = GetApplication():getMainScreenStack():Top()
    if top == nil or top:GetName() ~= "intro" then
        return
    end
    if self.time >= INTRO_SECONDS or not self.movie:IsPlaying() then
        self:Finish()
    end
end

-- key: the key that skipped the movie, if one did.
function IntroScreen:Finish(key)
    if self.leaving then
        return
    end
    self.leaving = true
    self.movie:StopMovie()
    ChangeScreen(TitleScreen(key))
end

function IntroScreen:onLeftMouseDown(x, y)
    self:Finish()
    return true
end

function IntroScreen:onKeyDown(key)
    if key == KEY_ESCAPE or key == KEY_CONSOLE or IsModifierKey(key) then
        return false
    end
    self:Finish(key)
    return true
end
