-- The credits: the program fills the list with its entries (FillCredits) and
-- the screen rolls them up over the moor at night. A click, a key or the end
-- of the list leads back to the title.

CREDITS_SPEED = 60 -- pixels per second
CREDITS_TOP = 420 -- where the first entry starts

-- The list FillCredits fills: each entry becomes an element of the screen,
-- stacked downward from CREDITS_TOP.
class 'CreditsList'

function CreditsList:__init(screen)
    self.screen = screen
    self.height = 0
    self.count = 0
end

function CreditsList:Place(element, height)
    element:SetXY(512, CREDITS_TOP + self.height + height / 2)
    self.height = self.height + height
    local rolling = self.screen.rolling
    rolling[#rolling + 1] = element
end

function CreditsList:addImage(path)
    self.count = self.count + 1
    local image = Animation(path)
    local sprite = self.screen:CreateObject("credit" .. self.count, image, 512, 0, 5, 0, 1, 1)
    self:Place(sprite, image:GetHeight() + 24)
end

function CreditsList:addSpace()
    self.height = self.height + 32
end

function CreditsList:AddLine(text, scale, r, g, b)
    self.count = self.count + 1
    local label = MakeLabel(self.screen, "credit" .. self.count, text, 512, 0, scale)
    label:SetTextColor(255, r, g, b)
    self:Place(label, 36 * scale)
end

function CreditsList:addTitle(text)
    self:AddLine(text, 1.3, 217, 181, 106)
end

function CreditsList:addHeading2(text)
    self:AddLine(text, 1.0, 236, 232, 220)
end

class 'CreditsScreen' (Screen)

function CreditsScreen:__init()
    Screen.__init(self, "credits")
    self.rolling = {}
    self.rolled = 0
    self.length = 0
end

function CreditsScreen:Load()
    local background = self:CreateObject("background", Animation("data/textures/title_bg"),
                                         512, 384, -10, 0, 1, 1)
    background:SetBlendColor(0xFF505878)
    local list = CreditsList(self)
    -- A list cut short still rolls what it holds.
    FillCredits(list)
    self.length = list.height
    return true
end

function CreditsScreen:onUpdate(dt)
    local step = CREDITS_SPEED * dt
    self.rolled = self.rolled + step
    for _, element in ipairs(self.rolling) do
        element:SetY(element:GetY() - step)
    end
    if self.rolled > self.length + CREDITS_TOP then
        self:Back()
    end
end

-- key: the key that cut the credits short, if one did.
function CreditsScreen:Back(key)
    if self.leaving then
        return
    end
    self.leaving = true
    ChangeScreen(TitleScreen(key))
end

function CreditsScreen:onLeftMouseDown(x, y)
    self:Back()
    return true
end

function CreditsScreen:onKeyDown(key)
    if key == KEY_ESCAPE or key == KEY_CONSOLE or IsModifierKey(key) then
        return false
    end
    self:Back(key)
    return true
end
