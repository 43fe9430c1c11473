// TCP text streams, as the server-list client speaks HTTP/1.0: open host and
// port within a timeout, write lines ended by CR LF, read lines ended by LF
// (a CR right before it is dropped, any other kept), each read bounded by a
// timeout.
#pragma once
#include <memory>
#include <string>

struct TTcpStream;
using TTcpStreamRef = std::shared_ptr<TTcpStream>;

enum { TCP_MAXLINE = 65536 }; // a longer line comes back in pieces of this size

// Null when no address of `host` accepts within timeoutms.
TTcpStreamRef OpenTcpStream(const std::string &host, int port, int timeoutms);
// 1 when every byte went out within the stream's timeout, else 0.
int TcpWrite(const TTcpStreamRef &s, const std::string &bytes);
int TcpWriteLine(const TTcpStreamRef &s, const std::string &line); // line + CR LF
// 1 and the line (without LF and CR) when one arrives within timeoutms; the
// last line may end at the end of the stream instead. 0 at the end of the
// stream, on a timeout or an error; `line` is then "". A timeout ends the
// stream and drops the unfinished line: a server that falls silent is given up on.
int TcpReadLine(const TTcpStreamRef &s, std::string &line, int timeoutms);
int TcpEof(const TTcpStreamRef &s); // 1 once the other end closed and everything was read, or on error
void CloseTcpStream(const TTcpStreamRef &s);
