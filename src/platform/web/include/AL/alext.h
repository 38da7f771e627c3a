/* <AL/alext.h> for the browser build: Emscripten's OpenAL ships al.h and alc.h only. The game
   names the loopback extension (ALC_SOFT_loopback) for its headless runs; the browser's OpenAL
   does not offer it (alcIsExtensionPresent says so), so only the extension's names are needed,
   with the values its specification gives them. */
#ifndef TR_WEB_AL_ALEXT_H
#define TR_WEB_AL_ALEXT_H

#include <AL/al.h>
#include <AL/alc.h>

#ifndef ALC_SOFT_loopback
#define ALC_SOFT_loopback 1
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

#endif
