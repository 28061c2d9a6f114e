// The script the viewer injects into every page before the page's own
// scripts run. On the viewer's own pages (schemes mfs and system) it defines
// window.external, whose members ask the page's own scheme synchronously
// (see protocol/schemehandler.h) and so answer as a page expects; on any
// other page it does nothing. Its members are found without regard to case
// (window.external.story.next() is Story.Next()). On those pages it also
// makes window.close() ask the page's browser to close its window.
#pragma once

#include <QList>
#include <QWebEngineScript>

class QWebEngineProfile;

namespace tutorel {

QWebEngineScript externalScript();

// The script that takes from every page, in each of the engine's named
// worlds, from its own window and every frame's (a fresh about:blank frame
// and a written one included), the constructors of what reaches the
// network past the viewer's schemes and its request guard: real-time peer
// connections (and every interface that comes with them), QUIC transports
// and shared workers. The engine's switches (protocol/engineswitches.h)
// turn the last two off in every page and worker, and leave a peer
// connection no UDP and no name to reach.
QList<QWebEngineScript> closedRoutesScripts();

// Puts into profile's own collection those of scripts it does not hold yet,
// so that every page made in the profile gets them. Never into a page's own
// collection: the engine hands a page's scripts to the page's renderer with
// each new page and takes them back when the page goes, and after some
// eighty pages of a session (the user windows opened one after another) the
// renderer runs no profile script any more, window.external included.
void addToProfile(QWebEngineProfile& profile, const QList<QWebEngineScript>& scripts);

}  // namespace tutorel
