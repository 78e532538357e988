-- The manor's study. The note tells where the key is, the chest holds it,
-- and the door opens with it. A game screen: its things are game objects,
-- which show the hand while the mouse is over them and report their clicks
-- to the screen's callbacks.

class 'StudyScreen' (GameScreen)

function StudyScreen:__init()
    GameScreen.__init(self, "study")
    self.chestOpen = false
    self.haveKey = false
    self.noteOpen = false
end

-- A sprite of `frames` frames of w x h side by side on the texture.
local function Frames(texture, w, h, frames)
    return CreateAnimation("data/textures/" .. texture, 0, 0, w, h, frames, 10)
end

function StudyScreen:Load()
    SetUpCursors()
    -- Scenery, not a thing: clicks on it reach the screen.
    local background = CreateSprite()
    background:SetAnimation(Animation("data/textures/study_bg"))
    background:SetXY(512, 384)
    background:SetZ(-10)
    background:SetIgnoresMouse(true)
    self:Add(background)
    self.door = self:CreateObject("door", Frames("door", 128, 256, 2), 690, 432, 1, 0, 1, 1)
    local lamp = self:CreateObject("lamp", Frames("lamp", 64, 128, 8), 560, 426, 2, 0, 1, 1)
    lamp:GetAnimation():Play()
    self.chest = self:CreateObject("chest", Frames("chest", 128, 128, 2), 300, 600, 3, 0, 1, 1)
    -- The key is the demo's compressed (DXT5) texture: named in full, as the
    -- loader probes only for PNG and JPEG files.
    self.key = self:CreateObject("key", Animation("data/textures/key.dds"), 300, 560, 2, 0, 0.8, 0.8)
    self.key:SetVisible(false)
    local note = self:CreateObject("note", Animation("data/textures/note"), 470, 478, 3, -8, 0.5, 0.5)
    -- Small things are easier to click on their whole rectangle.
    self.key:SetHitTestBoundsOnly(true)
    note:SetHitTestBoundsOnly(true)
    for _, thing in ipairs({ self.door, lamp, self.chest, self.key, note }) do
        thing:SetCursorName("hand")
    end

    self.status = MakeLabel(self, "lblStatus", Text("study_intro"), 512, 730, 1.2)
    self.status:SetTextColor(255, 236, 228, 210)
    self.status:SetBgColor(150, 10, 10, 18)
    self.letter = MakeLabel(self, "lblLetter", Text("note_read"), 512, 250, 1.3)
    self.letter:SetTextColor(255, 60, 40, 30)
    self.letter:SetBgColor(235, 236, 226, 200)
    self.letter:SetVisible(false)
    RestoreStudyProgress(self)
    return true
end

function StudyScreen:Say(id)
    self.status:SetText(Text(id))
end

function StudyScreen:CloseNote()
    self.noteOpen = false
    self.letter:SetVisible(false)
    self:Say("note_closed")
end

-- A press and a release on the same thing.
function StudyScreen:onGameObjectClick(object)
    if self.noteOpen then
        self:CloseNote()
        return true
    end
    local name = object:GetName()
    if name == "note" then
        self.noteOpen = true
        self.letter:SetVisible(true)
    elseif name == "chest" then
        self:OpenChest()
    elseif name == "key" then
        self:TakeKey()
    elseif name == "lamp" then
        self:Say("lamp")
    elseif name == "door" then
        self:TryDoor()
    end
    return true
end

-- A press where there is no thing: it closes the letter.
function StudyScreen:onLeftMouseDown(point)
    if self.noteOpen then
        self:CloseNote()
    end
    return true
end

function StudyScreen:OpenChest()
    if self.chestOpen then
        if not self.haveKey then
            self:Say("chest_open")
        else
            self:Say("chest_empty")
        end
        return
    end
    self.chestOpen = true
    self.chest:GetAnimation():SetFrame(1)
    -- Sparks fly from the lid (data/particles/sparks.particle).
    self.chest:AddParticleSystem("data/particles/sparks.particle", "data/textures/glow", false)
    self.key:SetVisible(true)
    -- The key rises out of the chest.
    self.key:SetY(590)
    moveElementTo(self.key, 0.6, 300, 520)
    self:Say("chest_open")
end

function StudyScreen:TakeKey()
    if self.haveKey then
        return
    end
    self.haveKey = true
    NoteProgress("keyFound")
    -- Into the corner, as the one thing the player carries.
    moveElementTo(self.key, 0.5, 70, 50)
    self:Say("key_taken")
end

function StudyScreen:TryDoor()
    if not self.haveKey then
        self:Say("door_locked")
        return
    end
    if self.leaving then
        return
    end
    self.leaving = true
    NoteProgress("doorOpened")
    self.door:GetAnimation():SetFrame(1)
    self.key:SetVisible(false)
    self:Say("door_opens")
    -- A moment in the doorway, then the moor.
    self:Add(CreateTimer(1.2, "GoOut", self))
end

-- Not "Leave": every screen has that method already, the pair of "Enter".
function StudyScreen:GoOut()
    ChangeScreen(GardenScreen())
end

function StudyScreen:onKeyDown(key)
    -- Escape goes on to the application, which ends the game.
    return false
end
