#pragma once
// A folder held open, and the calls made on the entries in it: a name given
// to them is one entry of that folder, never a path, and no link is followed,
// so that a name read back from a file that anyone may have written reaches
// nothing outside the folder.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace vivez {

// The user `uid`, by name where the system knows it.
QString NomeDoUsuario(uid_t uid);
// Six letters or digits drawn at random: the end of a name of the program's own.
QString SufixoProprio();
// Whether two looks (stat) see the very same file.
bool MesmoArquivo(const struct stat& a, const struct stat& b);
// Whether the entry `s` is the running user's and no other user may write it:
// then no one else can have changed what it holds.
bool SoDoUsuario(const struct stat& s);

// Whether `nome` may be used as the name of an entry of a folder of the
// program's: a plain file name (no "/", not "." nor "..", no leading ".", no
// control character).
bool NomeSimples(const QString& nome);

class PastaAberta {
public:
    PastaAberta() = default;
    // The folder `caminho`; its last step is not followed when a link.
    explicit PastaAberta(const QString& caminho);
    // The folder `nome` of `pai` (not a link).
    PastaAberta(const PastaAberta& pai, const QString& nome);
    ~PastaAberta();
    PastaAberta(PastaAberta&& o) noexcept;
    PastaAberta& operator=(PastaAberta&& o) noexcept;
    PastaAberta(const PastaAberta&) = delete;
    PastaAberta& operator=(const PastaAberta&) = delete;

    bool ok() const { return m_fd >= 0; }
    // The error number of a folder that could not be opened.
    int erro() const { return m_erro; }
    int fd() const { return m_fd; }
    // Its path as it was opened, ending with "/", for messages.
    QString caminho() const { return m_caminho; }
    // A path that leads to this very folder through its descriptor, wherever
    // it was moved since (the process's view of its open files), ending with
    // "/": for writers that take a path. Its path as opened where the system
    // has no such view.
    QString caminhoAberto() const;
    // The folder itself (stat).
    std::optional<struct stat> proprio() const;
    // Whether the folder is the running user's and no other user may write
    // it (SoDoUsuario), or is the running user's on a disk that keeps no
    // modes (a FAT disk's).
    bool soDoUsuario() const;

    // The entry `nome` as it is (a link is a link); none when it is not there.
    std::optional<struct stat> estado(const QString& nome) const;
    bool existe(const QString& nome) const { return estado(nome).has_value(); }
    bool ehArquivo(const QString& nome) const;
    // The folder's own permissions.
    mode_t permissoes() const;
    // The names of its entries.
    QStringList entradas() const;

    // The bytes of the regular file `nome`; none when it is not one or holds
    // more than `limite` bytes, or (with why) cannot be read.
    std::optional<QByteArray> le(const QString& nome, qint64 limite, QString* motivo) const;
    // The SHA-256 digest (hexadecimal) of the regular file `nome`: what tells a
    // file apart on any mount and workstation, whatever time a disk gives it.
    // None when it is not a regular file; none with why when it cannot be read.
    std::optional<QByteArray> resumo(const QString& nome, QString* motivo) const;
    // Writes the new file `nome` (never over an entry), readable and
    // writable by its owner alone, and forces it to the disk.
    bool grava(const QString& nome, const QByteArray& dados, QString* motivo) const;
    // Makes the folder `nome` (never over an entry), open to its owner alone
    // whatever the umask, and opens it; not ok() with why when it cannot.
    PastaAberta criaPasta(const QString& nome, QString* motivo) const;
    // Copies the regular file `de` to the new file `para` of `destino`: a
    // link where the disk has them, else its bytes, forced to the disk.
    bool copia(const QString& de, const PastaAberta& destino, const QString& para, QString* motivo) const;

    // Moves the entry `de` to `para` of `destino`, replacing what is there.
    bool renomeia(const QString& de, const PastaAberta& destino, const QString& para, QString* motivo) const;
    // Moves it there only where nothing is under that name (errno EEXIST).
    bool renomeiaSemSubstituir(const QString& de, const PastaAberta& destino, const QString& para, QString* motivo) const;
    // Gives the file `de` the name `para` of `destino` too (a hard link).
    bool liga(const QString& de, const PastaAberta& destino, const QString& para, QString* motivo) const;
    bool remove(const QString& nome, QString* motivo) const;
    // Removes the empty folder `nome`, when it is still the folder `visto`.
    bool removePasta(const QString& nome, const struct stat& visto) const;
    // Forces its entries to the disk.
    bool forca(QString* motivo) const;

private:
    int m_fd = -1;
    int m_erro = 0;
    QString m_caminho;
};

} // namespace vivez
