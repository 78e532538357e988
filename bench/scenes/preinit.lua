-- The scene benchmark's window: 1024x768, or full screen when asked.
GetApplication():SetPreinitFullScreen(BENCH_FULLSCREEN == true)
