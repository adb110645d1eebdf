#pragma once
// The lock file a run holds in a folder while it lives, on any disk and from
// any workstation.
//
// The file is made only where none is (open with O_EXCL), with its folder's
// permissions (whoever may write the folder may read it), and holds a line
// each: "vivez-trava", a random token of its own, its process, program, host
// name, machine identity and boot identity. A lock is known by these bytes,
// never by its inode or time, which a FAT disk changes as it renames. While
// it is held, a thread of its own writes them again every few seconds: the
// disk gives the file a new time of change, by its own clock where it has
// one (a server's), so that a lock not renewed for a while is a dead run's.
// Whether another's lock is dead is judged by the disk's clock, never this
// process's (JulgaTrava):
//   - any lock is dead once it has not been renewed for VidaSemRenovar;
//   - a lock whose time is far ahead of the disk's (the clock of the
//     workstation that wrote it, a FAT disk read in another time zone) is
//     watched, and dead when neither its bytes nor its time change for a few
//     seconds;
//   - a lock still empty some seconds after it was made (its process killed
//     between making and writing it) is dead;
//   - a lock of this machine from before its start is dead; one of this
//     machine whose process is gone is dead once it has also missed a few
//     renewals (a run in another PID namespace, as a Flatpak's, sees a live
//     run's process as gone);
//   - a lock that cannot be read (another user's) is judged by its time.
// A dead lock is broken in one step that cannot remove a lock made after the
// look: it is renamed to a name of its own, then removed only when the
// renamed file holds the bytes judged dead (an empty or unreadable one: is
// the very same file); else it goes back under its name, never over a lock
// made there meanwhile.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace vivez {

// The time of change that a file written now in `pasta` gets from its disk
// (nanoseconds); none when no file can be written there. On a disk without
// unnamed files that file is NomeRelogio, a dot and six letters or digits,
// removed at once.
inline constexpr char NomeRelogio[] = ".vivez-relogio";
std::optional<qint64> AgoraNoDisco(const QString& pasta);

// The user `uid`, by name where the system knows it.
QString NomeDoUsuario(uid_t uid);
// Six letters or digits drawn at random: the end of a name of the program's own.
QString SufixoProprio();

// Whether the file `caminho` (not followed when a link) is a lock of this
// program, by its first line.
bool TravaDoPrograma(const QString& caminho);

// This machine, as the judgement of a lock sees it.
struct Maquina {
    QByteArray nome;         // host name
    QByteArray identidade;   // QSysInfo::machineUniqueId
    QByteArray boot;         // QSysInfo::bootUniqueId
    std::function<bool(qint64)> processoVivo;
};
Maquina EstaMaquina();

struct JuizoTrava {
    enum class Vida { Viva, Morta, Observar };
    Vida vida;
    // Viva: how long from the disk's time now until it counts as dead unless
    // renewed; none when that cannot be told.
    std::optional<std::chrono::nanoseconds> resta;
};
// Judges a lock by the rules above, without watching it: `conteudo` its bytes
// (none when it cannot be read), `alterado` its time of change and `agora`
// the disk's time now (AgoraNoDisco; none when it cannot be told), in
// nanoseconds.
JuizoTrava JulgaTrava(const std::optional<QByteArray>& conteudo, qint64 alterado, std::optional<qint64> agora,
                      const Maquina& aqui);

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
    // made there, or its renewal cannot start. A lock whose time cannot be
    // compared with the disk's is watched for a few seconds before it is
    // judged.
    Resultado tenta();
    // Tries again for `ms` milliseconds while another run's lock holds it.
    Resultado espera(int ms);
    // Removes the lock, when its bytes are still this one's.
    void solta();

    bool tomada() const { return m_fd >= 0; }
    // Whether the lock is held and its bytes still stand under its name (no
    // other run broke it).
    bool propria() const;
    QString arquivo() const { return m_arquivo; }
    // The error number of a Falhou.
    int erro() const { return m_erro; }
    // After an Ocupada: whether the lock was renewed while it was watched (its
    // run is alive and working now).
    bool renovada() const { return m_renovada; }
    // After an Ocupada: from when (its last renewal, by the disk's clock, to
    // the next whole minute) it counts as a dead run's unless renewed;
    // invalid when that cannot be told.
    QDateTime livreEm() const { return m_livreEm; }
    // After an Ocupada on a lock that could not be read: the user it belongs
    // to (by name, else by number); empty otherwise.
    QString dono() const { return m_dono; }

private:
    struct Visto;
    Resultado tentaUmaVez(Visto& visto);
    Resultado toma(int fd);
    void paraRenovacao();

    QString m_arquivo;
    QByteArray m_conteudo;   // while it is held
    int m_fd = -1;
    int m_erro = 0;
    bool m_renovada = false;
    QDateTime m_livreEm;
    QString m_dono;
    struct Renovacao;
    std::unique_ptr<Renovacao> m_renovacao;
};

} // namespace vivez
