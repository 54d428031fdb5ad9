#pragma once

// Registers the component types of the engine, the framework and the game (once per process).
void RegisterGameTypes();
