#pragma once
// Files that two users (or two programs) may change, such as a list kept in
// the shared data folder: a save writes only over what this program read, so
// that nobody's changes are silently replaced by another's.
#include <QByteArray>
#include <QString>

namespace vivez {

// What a file held when this program last read or wrote it (or that it did
// not exist): its size and a digest of its bytes.
class MarcaArquivo {
public:
    MarcaArquivo() = default;  // the file did not exist
    static MarcaArquivo deBytes(const QByteArray& bytes);
    // What the file holds now; a missing file gives the default mark. Raises
    // ErroDataSet when it exists and cannot be read.
    static MarcaArquivo atual(const QString& caminho);

    bool existe() const { return m_existe; }
    bool operator==(const MarcaArquivo& o) const = default;

private:
    bool m_existe = false;
    qint64 m_tamanho = 0;
    QByteArray m_resumo;
};

// Writes `dados` to `caminho` through the safe file writer only when the file
// still holds what `lida` says. The check and the write are made under the
// kernel's lock on the file's lock file (its name and ".lock", in its folder),
// so two programs cannot check and write at once; a save waits a while for
// another's. The kernel frees the lock the moment its program ends, however it
// ends (a network share's lock manager, when it loses the workstation), so a
// lock file left behind never holds a save up, whatever its age or what it
// holds, and a live program's lock is never broken. Raises
// ErroArquivoAlterado (naming the file) and writes nothing when the file
// changed; ErroDataSet when it cannot be locked (another program saving it, an
// entry under the lock's name that is not a lock file, a disk that refuses
// locks...) or written. Returns the mark of what it wrote.
MarcaArquivo GravaSeInalterado(const QString& caminho, const QByteArray& dados, const MarcaArquivo& lida);

} // namespace vivez
