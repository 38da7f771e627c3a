// Anchor of the scenes library, so the target exists while a folder is still empty.
