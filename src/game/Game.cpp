// Anchor of the game library, so the target exists while a folder is still empty.
