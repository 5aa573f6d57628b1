"""Runs Orca for a test, on the test's own display and accessibility bus, with a speech server
that makes no sound: Orca works as with speech on and writes each utterance to its debug log,
one line at a time, as "SPEECH OUTPUT: '...'".

Unlike /usr/bin/orca it never looks for other Orca processes and never signals one (Orca's
--replace kills every Orca of the user), and it keeps the process name of Python, so that another
Orca's own search ("pgrep -x orca") does not find it either.
Usage: private_orca.py LOG"""

import sys
import types

sys.path.insert(1, "/usr/lib/python3/dist-packages")

from orca import debug  # noqa: E402
from orca import speechserver  # noqa: E402


class SilentServer(speechserver.SpeechServer):
    """Orca's speech module logs what it is asked to say before it hands it to the server.
    Orca 43 (Debian 12) asks for the server by the first names, Orca 48 (Debian 13) by the
    second."""

    _only = None

    @staticmethod
    def getFactoryName():
        return "silent"

    @staticmethod
    def getSpeechServers():
        return [SilentServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SilentServer._only is None:
            SilentServer._only = SilentServer()
        return SilentServer._only

    get_speech_server = getSpeechServer

    def getInfo(self):
        return ["silent", "silent"]

    get_info = getInfo

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        pass

    def speak_character(self, character, acss=None):
        pass

    speakCharacter = speak_character

    def speak_key_event(self, event, acss=None):
        pass

    speakKeyEvent = speak_key_event


def main():
    factory = types.ModuleType("vq_silent_speech")
    factory.SpeechServer = SilentServer
    sys.modules[factory.__name__] = factory

    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

    settings = {"enableSpeech": True, "enableBraille": False,
                "speechServerFactory": factory.__name__,
                "speechFactoryModules": [factory.__name__], "speechServerInfo": None}
    from orca import orca
    if hasattr(orca, "getSettingsManager"):  # Orca 43
        orca.getSettingsManager().activate(None, settings)
    else:  # Orca 48: the managers are modules of their own
        from orca import settings_manager
        settings_manager.get_manager().activate(None, settings)
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
