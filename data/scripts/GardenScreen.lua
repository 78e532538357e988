-- The garden behind the manor: a plant swaying in the night breeze, a quilt
-- on the washing line that the player can pull about, and a pond. The door
-- in the far wall leads out onto the moor.

class 'GardenScreen' (Screen)

function GardenScreen:__init()
    Screen.__init(self, "garden")
end

-- Where the plant's stems end (painted into the background); a leaf hangs
-- from each, and two more lower down.
local LEAF_STALKS = {
    {96, 430}, {150, 392}, {214, 404}, {262, 452}, {120, 506}, {236, 520}, {160, 470}, {190, 440},
}

function GardenScreen:Load()
    self:CreateObject("background", Animation("data/textures/garden_bg"), 512, 384, -10, 0, 1, 1)
    self.door = self:CreateObject("door", CreateAnimation("data/textures/door", 0, 0, 128, 256, 2, 10),
                                  880, 392, 1, 0, 1, 1)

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

function GardenScreen:onLeftMouseDown(x, y)
    local element = self:GetElementUnderMouse()
    if element ~= nil and element:GetName() == "door" then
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
