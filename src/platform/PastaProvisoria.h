#pragma once
// A folder of its own where a run writes the files meant for a target folder,
// so that the target changes only when the run ends well.
//
// The files wait in a hidden folder beside the target (on the same disk, so
// that moving them in is a rename), or hidden inside the target when the
// folder beside it cannot be used (no right to write there, or another disk,
// as for a removable disk's own folder). confirma() moves them in, each one
// replacing the file of the same name in one step where the disk allows it; a
// run that stops before, or a move that fails, leaves every file of the
// target as it was. The folder goes with the object.
//
// A folder left by a run that was killed is not output: its name is ".vivez-"
// and the target's name, or ".vivez-" alone inside the target, followed by six
// letters or digits, and the next run for the same target removes it
// (limpaSobras), first putting the target back as it was when the run was
// killed while it moved its files in. A folder whose run is alive is never
// removed: each run holds a lock file in its folder from the start until all
// else in it is gone. A folder that holds files of the target which could
// not be put back is never removed either: the next run tries again.
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace vivez {

class PastaProvisoria {
public:
    // A new folder for files of `destino` (an existing folder; with or
    // without the final "/"). ok() tells whether it could be made.
    explicit PastaProvisoria(const QString& destino);
    ~PastaProvisoria();
    PastaProvisoria(const PastaProvisoria&) = delete;
    PastaProvisoria& operator=(const PastaProvisoria&) = delete;

    bool ok() const { return !m_caminho.isEmpty(); }
    // Why the folder could not be made, or why confirma() failed.
    QString erro() const { return m_erro; }
    // The folder, ending with "/"; empty when it could not be made.
    QString caminho() const { return m_caminho; }
    // The target folder, ending with "/".
    QString destino() const { return m_destino; }

    // Moves the files `nomes` of the folder into the target, replacing those
    // of the same names. False, with erro(), when one could not be moved:
    // then the target holds exactly what it held before, unless putting it
    // back failed too (anterioresGuardados() says where its files wait).
    bool confirma(const QStringList& nomes);
    // After a failed confirma(): the folder that keeps the target's earlier
    // files that could not go back, and stays when the object goes; empty
    // when the target was put back as it was.
    QString anterioresGuardados() const { return m_anterioresGuardados; }

    // Removes the folders of runs for `destino` that are no longer alive.
    static void limpaSobras(const QString& destino);

private:
    bool cria(const QString& modelo);
    void remove();

    QString m_destino;
    QString m_caminho;
    QString m_erro;
    QString m_anterioresGuardados;
    std::unique_ptr<QLockFile> m_trava;
};

} // namespace vivez
