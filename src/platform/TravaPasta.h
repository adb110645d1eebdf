#pragma once
// The lock file a run holds in a folder while it lives, on any disk and from
// any workstation.
//
// The file is made only where none is (open with O_EXCL) and holds its
// process, program, host name, machine identity and boot identity, a line
// each. While it is held, a thread of its own writes those bytes again every
// few seconds: the disk gives the file a new time of change, by its own clock
// where it has one (a server's), so that a lock not renewed for a while is a
// dead run's. Whether another's lock is dead is judged without comparing
// another workstation's clock with this one's:
//   - a lock of this machine, since its start, is dead once its process is
//     gone;
//   - any lock is dead once it has not been renewed for VidaSemRenovar, told
//     against the time the disk gives a file written now in the same folder;
//   - a lock whose time is far ahead of that (the clock of the workstation
//     that wrote it, a FAT disk read in another time zone) is dead when it is
//     not renewed while it is watched for a few seconds;
//   - a lock still empty some seconds after it was made (its process killed
//     between making and writing it) is dead.
// A dead lock is broken in one step that cannot remove a lock made after the
// look: it is renamed to a name of its own, then removed only when the
// renamed file is the very one judged dead; else it goes back under its name.
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace vivez {

// The time of change that a file written now in `pasta` gets from its disk
// (nanoseconds); none when no file can be written there. On a disk without
// unnamed files that file is NomeRelogio, a dot and six letters or digits,
// removed at once.
inline constexpr char NomeRelogio[] = ".vivez-relogio";
std::optional<qint64> AgoraNoDisco(const QString& pasta);

// Whether the file `caminho` holds a lock, or a renamed one, of a run that is
// gone (by the rules above, without watching it), judged against `agora`,
// the disk's time now (AgoraNoDisco). False when it is not there.
bool TravaMorta(const QString& caminho, std::optional<qint64> agora);

class TravaPasta {
public:
    explicit TravaPasta(const QString& arquivo);
    ~TravaPasta();
    TravaPasta(const TravaPasta&) = delete;
    TravaPasta& operator=(const TravaPasta&) = delete;

    enum class Resultado { Tomada, Ocupada, Falhou };
    // Takes the lock, breaking it where it is a dead run's; Ocupada when
    // another run's lock holds it, Falhou (with erro()) when no file can be
    // made there. A lock whose time cannot be compared with the disk's is
    // watched for a few seconds before it is judged.
    Resultado tenta();
    // Tries again for `ms` milliseconds while another run's lock holds it.
    Resultado espera(int ms);
    // Removes the lock, when it is still this one's.
    void solta();

    bool tomada() const { return m_fd >= 0; }
    QString arquivo() const { return m_arquivo; }
    // The error number of a Falhou.
    int erro() const { return m_erro; }
    // After an Ocupada: whether the lock was renewed while it was watched (its
    // run is alive and working now).
    bool renovada() const { return m_renovada; }
    // After an Ocupada: from when (this machine's clock, to the minute) it
    // counts as a dead run's unless renewed; invalid when that cannot be told.
    QDateTime livreEm() const { return m_livreEm; }

private:
    struct Visto;
    enum class Juizo { Tomada, Viva, Falhou };
    Juizo tentaUmaVez(Visto& visto);
    void paraRenovacao();

    QString m_arquivo;
    int m_fd = -1;
    int m_erro = 0;
    bool m_renovada = false;
    QDateTime m_livreEm;
    struct Renovacao;
    std::unique_ptr<Renovacao> m_renovacao;
};

} // namespace vivez
