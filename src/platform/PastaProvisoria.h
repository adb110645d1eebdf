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
// letters or digits. A run takes its lock in it first, then writes its mark,
// whose first line only this program writes and names the target folder
// (by its name, the same on every mount), followed by the names of the files
// the run writes there. The next run for the same target removes it
// (limpaSobras), first putting the target back as it was when the run was
// killed while it moved its files in; it removes only what a run writes
// there, by name, and leaves the folder where anything else is in it. A
// folder under such a name whose mark does not say it is a run's for this
// target is never touched, unless it is empty or holds nothing but what a
// run makes as it begins (a run killed right then). A folder whose run is
// alive, starting or not, is never removed: each run holds a lock file in
// its folder from before anything else is in it until all else in it is
// gone. A folder that holds files of the target which could not be put back
// is never removed either: the next run tries again.
//
// An earlier file goes back only over the file its own run moved in (the
// list of moves records the time of last change and a digest of each one,
// which stay the same on any mount and any workstation): where a later run
// has replaced it or rewritten it, the later file stays and the earlier copy
// goes. The moves in, and the moves back, of any run hold a lock in the
// target folder: another run waits a while for it, then gives up with a
// message; such a lock of a run killed on another workstation holds for ten
// minutes, and one left empty for a few seconds.
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace vivez {

class PastaProvisoria {
public:
    // A new folder for the files `nomes` of `destino` (an existing folder;
    // with or without the final "/"). ok() tells whether it could be made.
    PastaProvisoria(const QString& destino, const QStringList& nomes);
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

    // Moves the files of the folder into the target, replacing those of the
    // same names. False, with erro(), when one could not be moved: then the
    // target holds exactly what it held before, unless putting it back
    // failed too (destinoComoEra() is false, and erro() says what stayed
    // where; the folder stays when the object goes, for the next run).
    bool confirma();
    // False after a confirma() that could not put the target back as it was,
    // or that found another run's moves holding the target (it may hold part
    // of the files of a run killed as it moved them; erro() says when the
    // next run can put it back).
    bool destinoComoEra() const { return m_destinoComoEra; }

    // Removes the folders of runs for `destino` that are no longer alive.
    // Empty when it did, or found none; else what it could not do, with each
    // folder and why.
    static QString limpaSobras(const QString& destino);

private:
    bool cria(const QString& modelo);
    void remove();

    QString m_destino;
    QString m_caminho;
    QStringList m_nomes;
    QString m_erro;
    bool m_destinoComoEra = true;
    std::unique_ptr<QLockFile> m_trava;
};

} // namespace vivez
