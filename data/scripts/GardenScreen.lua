-- The garden behind the manor: a plant swaying in the night breeze, a quilt
-- on the washing line that the player can pull about, and a pond. The door
-- in the far wall leads out onto the moor. A game screen like the study, so
-- that its door shows the hand as the study's things do.

class 'GardenScreen' (GameScreen)

function GardenScreen:__init()
    GameScreen.__init(self, "garden")
end

-- Where the plant's stems end (painted into the background); a leaf hangs
-- from each, and two more lower down.
local LEAF_STALKS = {
    {96, 430}, {150, 392}, {214, 404}, {262, 452}, {120, 506}, {236, 520}, {160, 470}, {190, 440},
}

function GardenScreen:Load()
    -- Scenery, not a thing: clicks on it reach the screen.
    local background = CreateSprite()
    background:SetAnimation(Animation("data/textures/garden_bg"))
    background:SetXY(512, 384)
    background:SetZ(-10)
    background:SetIgnoresMouse(true)
    self:Add(background)
    self.door = self:CreateObject("door", CreateAnimation("data/textures/door", 0, 0, 128, 256, 2, 10),
                                  880, 392, 1, 0, 1, 1)
    self.door:SetCursorName("hand")

    -- A leaf image is 40 x 64 with its stalk at (20, 4): its centre hangs
    -- 28 pixels below the stalk's end.
    self.plant = createPhysTree(Point(0, 10), Point(4, 0))
    self.plant:SetName("plant")
    for _, stalk in ipairs(LEAF_STALKS) do
        self.plant:addLeaf("data/textures/leaf", Point(stalk[1], stalk[2] + 28), Point(20, 4))
    end
    self.plant:SetZ(2)
    self:Add(self.plant)

    -- Pegged along the line between the posts; its top row stays put until
    -- the player pulls a peg loose.
    self.quilt = PhysCloth(Animation("data/textures/cloth"), 8, 6, 1, 0.5, 8, 0.4, 0.9, true)
    self.quilt:SetName("quilt")
    self.quilt:SetXY(522, 331)
    self.quilt:SetZ(3)
    self.quilt:applyWind(1, 0.2, 0.8, 6, 1.3)
    self:Add(self.quilt)

    self.pond = WaterMesh(Animation("data/textures/water"), 5, 12, 2.5, 2, 1.5)
    self.pond:SetName("pond")
    self.pond:SetXY(580, 660)
    self.pond:SetZ(1)
    self:Add(self.pond)
    return true
end

-- A press and a release on the door.
function GardenScreen:onGameObjectClick(object)
    if object:GetName() == "door" then
        self:OpenDoor()
    end
    return true
end

function GardenScreen:OpenDoor()
    if self.leaving then
        return
    end
    self.leaving = true
    self.door:GetAnimation():SetFrame(1)
    self:Add(CreateTimer(1.2, "GoOut", self))
end

function GardenScreen:GoOut()
    ChangeScreen(EndScreen())
end

function GardenScreen:onKeyDown(key)
    -- Escape goes on to the application, which ends the game.
    return false
end
