-- The player's progress through the study, kept in a save profile in the
-- player data folder, so that a later game starts where the player left.
-- A missing, damaged or foreign profile starts the game afresh.

PROGRESS_PROFILE = "progress.sav"

-- What the profile remembers, in the order it is written.
local PROGRESS_STEPS = { "keyFound", "doorOpened" }
local PROGRESS_TAG = "vellmoor progress"
local PROGRESS_VERSION = 1

local function FreshProgress()
    local progress = {}
    for _, step in ipairs(PROGRESS_STEPS) do
        progress[step] = false
    end
    return progress
end

-- Reads the profile's steps into progress; stream is the profile.
local function ReadProgress(stream, progress)
    local trusted = stream:testCheckSum() and stream:ReadString() == PROGRESS_TAG
        and stream:ReadNumber() == PROGRESS_VERSION
    if not trusted then
        return
    end
    local count = stream:ReadNumber()
    local known = {}
    for _, step in ipairs(PROGRESS_STEPS) do
        known[step] = true
    end
    -- Bounded by the steps this version knows: a count from a damaged
    -- file cannot make the loop run away.
    for _ = 1, math.min(count, #PROGRESS_STEPS) do
        local step = stream:ReadString()
        local done = stream:ReadNumber()
        if known[step] then
            progress[step] = done == 1
        end
    end
end

-- The progress read from the profile; a fresh one when there is none or it
-- cannot be trusted, and also when reading it fails in any way (the game
-- goes on rather than stopping at a black screen).
function LoadProgress()
    local loaded, progress = pcall(function()
        local progress = FreshProgress()
        local stream = CreateProfileDeserializer(PROGRESS_PROFILE)
        if stream ~= nil then
            local read, failure = pcall(ReadProgress, stream, progress)
            stream:Release()
            if not read then
                error(failure, 0)
            end
        end
        return progress
    end)
    if not loaded then
        return FreshProgress()
    end
    return progress
end

function SaveProgress(progress)
    local stream = CreateProfileSerializer(PROGRESS_PROFILE)
    stream:SerializePair(PROGRESS_TAG, PROGRESS_VERSION)
    stream:WriteNumber(#PROGRESS_STEPS)
    for _, step in ipairs(PROGRESS_STEPS) do
        stream:SerializePair(step, progress[step] and 1 or 0)
    end
    -- Only now is the profile completed and put in place of the old one.
    stream:Release()
end

-- The progress of this game, read once.
function GetProgress()
    if Progress == nil then
        Progress = LoadProgress()
    end
    return Progress
end

-- Notes a step the player made and saves the profile when it is new.
function NoteProgress(step)
    local progress = GetProgress()
    if not progress[step] then
        progress[step] = true
        SaveProgress(progress)
    end
end

-- Puts a study that has just loaded in the state the profile remembers: the
-- key found (the chest open, the key in the player's corner), and the door
-- opened once already.
function RestoreStudyProgress(study)
    local progress = GetProgress()
    if progress.keyFound or progress.doorOpened then
        study.chestOpen = true
        study.haveKey = true
        study.chest:GetAnimation():SetFrame(1)
        study.key:SetVisible(true)
        study.key:SetXY(70, 50)
    end
    if progress.doorOpened then
        study.door:GetAnimation():SetFrame(1)
    end
end
