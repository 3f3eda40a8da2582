#pragma once
#include <string>

// The browser view: a local page (assets/web/) that draws the scene and sends the player's
// presses back. An HTTP server on 127.0.0.1 answers on its own threads; everything that touches
// the scene runs in a frame service on the frame thread: the queued actions are carried out
// there, and the screen is encoded there and handed to the page's event streams when it changes.
namespace WebServer {

// Serves the page on 127.0.0.1:port (0: a free port). Returns the port, or -1 with the reason.
// Frame thread; at most one server at a time.
int Start(int port, std::string& error);
// Stops the server and its frame service (frame thread).
void Stop();

}  // namespace WebServer
