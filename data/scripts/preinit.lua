-- Runs before the window exists: the game starts in a window unless it was
-- started with --fullscreen=1.
GetApplication():SetPreinitFullScreen(_FULLSCREEN == true)
