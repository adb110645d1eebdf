#pragma once
// Windows-1252 ("ANSI") text: the encoding of every text file the program
// writes (court files, INI files) and its CR LF line ends. Nothing here shows
// a message: callers say what went wrong.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <memory>

namespace vivez {

// Text to Windows-1252 bytes, one byte per character. A character that has no
// Windows-1252 byte becomes '?' (a surrogate pair counts as one character).
// The five bytes Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the control characters of the same number, so every byte sequence
// survives deAnsi followed by paraAnsi unchanged.
QByteArray paraAnsi(const QString& texto);
// The first character of the text that a Windows-1252 database column cannot
// hold as typed: one with no Windows-1252 byte (an emoji, CJK) or a control
// character (below a blank, DEL, C1). Empty when there is none. With
// `quebras`, tabs and line breaks pass: the text of a memo holds them.
QString CaractereNaoAnsi(const QString& texto, bool quebras = false);
// Windows-1252 bytes to text.
QString deAnsi(const QByteArray& bytes);

// Why a file operation failed, as the user is told it: a plain Portuguese
// sentence for the system's error number `numero` (errno); `alternativo` (or
// the system's own text) for a cause without one.
QString MotivoErroArquivo(int numero, const QString& alternativo = QString());

// Forces what was written through the descriptor `fd` to the disk; a file
// system without the call passes. False with why.
bool ForcaDisco(int fd, QString& motivo);

// Writes the whole file at once: the bytes go to a temporary file beside it,
// which then replaces the file, so a failure never leaves half a file behind.
// Every write and the final flush to the disk are checked: a full disk leaves
// the earlier file as it was. Returns false and fills `erro` (when given) with
// "Não foi possível gravar o arquivo <path>: <why>." on failure.
bool gravaArquivoSeguro(const QString& caminho, const QByteArray& dados, QString* erro = nullptr);

// Writes `linhas` as a Windows-1252 text file, each line ended by CR LF,
// through gravaArquivoSeguro.
bool gravaArquivoAnsi(const QString& caminho, const QStringList& linhas, QString* erro = nullptr);

// A text file written in Windows-1252 with CR LF line ends: one open stream,
// buffered. Every failure (open, write, flush, close) is reported: the call
// returns false and erro() says what went wrong; after a failure nothing more
// is written and fecha() returns false too.
//
// Opened whole (`Gravacao::Inteira`), the lines go to a temporary file in the
// same folder, which takes the file's name only when fecha() succeeds: a
// failure, descarta(), or the object destroyed before fecha() leave no file
// under that name.
class ArquivoTextoAnsi {
public:
    enum class Gravacao { Direta, Inteira };

    ArquivoTextoAnsi() = default;
    explicit ArquivoTextoAnsi(const QString& caminho, Gravacao modo = Gravacao::Direta) { abre(caminho, modo); }
    ~ArquivoTextoAnsi();
    ArquivoTextoAnsi(const ArquivoTextoAnsi&) = delete;
    ArquivoTextoAnsi& operator=(const ArquivoTextoAnsi&) = delete;

    // Creates the file, or empties an existing one (whole: replaces it on fecha()).
    bool abre(const QString& caminho, Gravacao modo = Gravacao::Direta);
    bool estaAberto() const { return m_arquivo && m_arquivo->isOpen(); }
    bool ok() const { return m_erro.isEmpty(); }

    bool escreve(const QString& texto);            // without line end
    bool escreveLinha(const QString& texto = {});  // text + CR LF
    // Writes out what is buffered and closes the file. True when every write
    // since abre() reached the file.
    bool fecha();
    // Closes without keeping anything: a file opened whole is not created.
    void descarta();

    QString erro() const { return m_erro; }
    QString caminho() const { return m_caminho; }

private:
    bool podeEscrever();   // open and no failure so far; else erro() says why
    bool descarrega();
    void falha(const QString& acao, int numero);
    void falha(const QString& acao, const QString& motivo);

    std::unique_ptr<QFileDevice> m_arquivo;
    QString m_caminho;
    QByteArray m_buffer;
    QString m_erro;
};

} // namespace vivez
