"""The wizard's words as the walks over the accessibility bus expect them: English and Dutch, as
the language tables hold them, and the progress logs of a whole installation and removal."""

# The texts of the pages and the names of their controls; the folder field's name is the one
# accessible name that no table of the window shows.
TEXTS = {
    "choice title": ("Install, uninstall ZELTRIX (1.0.0)", "Installatie, verwijderen ZELTRIX (1.0.0)"),
    "choice text": (
        "This program will guide you through the installation or removal of ZELTRIX (1.0.0).",
        "Met dit programma installeert of verwijdert U ZELTRIX (1.0.0).",
    ),
    "welcome title": ("Install software.", "Installatie software."),
    "welcome text": (
        "With this software the ZELTRIX hardware can be configured and tested.",
        "Met deze software kan de ZELTRIX hardware worden geconfigureerd en getest.",
    ),
    "confirm title": ("Remove software.", "Verwijderen software."),
    "confirm text": (
        'By clicking "Next" you will remove ZELTRIX (1.0.0) from this computer.',
        'Door op "Volgende" te drukken verwijdert U ZELTRIX (1.0.0) van deze computer.',
    ),
    "licence title": ("License agreement.", "Licentie overeenkomst."),
    "licence text": (
        "Please review the Freeware License Agreement before installing.",
        "Lees de Freeware Licentie Overeenkomst voordat U begint met de installatie.",
    ),
    "accept": (
        "I accept the terms in the Freeware License Agreement",
        "Ik accepteer de voorwaarden in bovenstaande overeenkomst",
    ),
    "options title": ("Install options.", "Installatie opties."),
    "options text": (
        "ZELTRIX (1.0.0) is about te be installed in the folder above.",
        "ZELTRIX (1.0.0) staat op het punt te worden geinstalleerd in bovenstaande folder.",
    ),
    "installing title": ("Install software.", "Installatie software."),
    "installing text": (
        "ZELTRIX (1.0.0) will now be installed on your computer.",
        "ZELTRIX (1.0.0) wordt nu op uw computer geinstalleerd.",
    ),
    "installing result": ("Installation finished !", "Installatie gereed !"),
    "installed title": ("Install software.", "Installatie software."),
    "installed result": (
        "ZELTRIX (1.0.0) has been installed on your computer.",
        "ZELTRIX (1.0.0) is geinstalleerd op uw computer.",
    ),
    "removing title": ("Remove software.", "Verwijderen software."),
    "removing text": (
        "ZELTRIX (1.0.0) will now be removed from your computer.",
        "ZELTRIX (1.0.0) wordt nu verwijderd van uw computer.",
    ),
    "removing result": ("Removal completed !", "Verwijdering voltooid !"),
    "removed title": ("Remove software.", "Verwijderen software."),
    "removed result": (
        "ZELTRIX (1.0.0) has been removed from your computer.",
        "ZELTRIX (1.0.0) is verwijderd van uw computer.",
    ),
    "failed title": ("Installation not completed.", "Installatie niet voltooid."),
    "failed result": (
        "ZELTRIX (1.0.0) has not been installed on your computer.",
        "ZELTRIX (1.0.0) is niet geinstalleerd op uw computer.",
    ),
    "next": ("Next", "Volgende"),
    "install": ("Install", "Installeren"),
    "finish": ("Finish", "Beeindigen"),
    "dutch": ("Dutch", "Nederlands"),
    "uninstall": ("Uninstall", "Verwijderen"),
    "previous": ("Previous", "Vorige"),
    "cancel": ("Cancel", "Afbreken"),
    "browse": ("Browse", "Bladeren"),
    "action install": ("Install", "Installeren"),
    "action uninstall": ("Uninstall", "Verwijderen"),
    "english": ("English", "Engels"),
    "licence": ("License agreement.", "Licentie overeenkomst."),
    "folder": ("Installation folder", "Installatiefolder"),
    "desktop": ("Shortcut to desktop", "Snelkoppeling naar bureaublad"),
    "start menu": ("Shortcut to Start Menu", "Snelkoppeling naar Start Menu"),
    "install log": ("Install software.", "Installatie software."),
    "remove log": ("Remove software.", "Verwijderen software."),
    "error": ("Installation not completed.", "Installatie niet voltooid."),
}

INSTALL_LOG = (
    "Directory ZELTRIX-100 created \r\n"
    "File copied : ZELTRIX-100.exe (666560)\r\n"
    "File copied : sqlite.db (16384)\r\n"
    "Desktop shortcut created (0) !!\r\n"
    "Startmenu shortcut created (0) !!\r\n"
)
INSTALL_END = ("\r\n Installation finished !\r\n", "\r\n Installatie gereed !\r\n")
REMOVE_END = ("\r\n Removal completed !\r\n", "\r\n Verwijdering voltooid !\r\n")


def removal_log(desktop_link, start_menu_link):
    """The lines of a whole removal before its end, with the two links where the test put them."""
    return (
        "File ZELTRIX-100.exe removed \r\n"
        "File ZELTRIX-100.txt not existing \r\n"
        "File sqlite.db removed \r\n"
        "Directory ZELTRIX-100 removed \r\n"
        f"File {desktop_link} removed !\r\n"
        f"File {start_menu_link} removed !\r\n"
    )
